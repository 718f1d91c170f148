/*
 * Collects a list's disk files as comparable paths, each once, skipping entries held inside an
 * image.
 */
#include "ui/listed_paths.h"

namespace imagegen::ui {

ListedPaths::ListedPaths(const ImageList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (!list.entry(i).inImage())
      paths_.insert(os::ComparablePath(std::string(list.entry(i).path)));
}

}  // namespace imagegen::ui
