// The files the image list holds already, by their paths, so that adding one again is asked
// about first. Paths compare as the system reads them: on Windows both separators are one and
// letters' case does not count, so that a file added by a double click and the same file
// added with its folder are one file.
#pragma once

#include <string>
#include <unordered_set>

#include "model/image_list.h"

namespace imagegen::ui {

class ListedPaths {
 public:
  explicit ListedPaths(const ImageList& list);
  bool Contains(const std::string& path) const { return paths_.count(Key(path)) > 0; }

 private:
  static std::string Key(std::string path);

  std::unordered_set<std::string> paths_;
};

}  // namespace imagegen::ui
