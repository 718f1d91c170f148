// The files the image list holds already, by their paths, so that adding one again is asked
// about first. Paths compare as the system reads them (os::ComparablePath), so that a file
// added by a double click and the same file added with its folder are one file.
#pragma once

#include <string>
#include <unordered_set>

#include "model/image_list.h"
#include "os/directory.h"

namespace imagegen::ui {

class ListedPaths {
 public:
  explicit ListedPaths(const ImageList& list);
  bool Contains(const std::string& path) const {
    return paths_.count(os::ComparablePath(path)) > 0;
  }

 private:
  std::unordered_set<std::string> paths_;
};

}  // namespace imagegen::ui
