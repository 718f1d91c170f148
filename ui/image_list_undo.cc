#include "ui/image_list_undo.h"

namespace imagegen::ui {

ImageList CopyImageList(const ImageList& list) {
  // Entry by entry: an entry's path points into its own list's store, which a plain copy would
  // leave pointing into the original.
  ImageList copy;
  copy.SetSourceImage(list.sourceImage());
  copy.Reserve(list.count());
  for (int i = 0; i < list.count(); ++i) {
    const ImageEntry& entry = list.entry(i);
    if (entry.inImage())
      copy.AppendFromImage(entry.path, entry.imageOffset, entry.imageBytes);
    else
      copy.Append(entry.path, entry.sectors);
  }
  return copy;
}

void ImageListUndo::Keep(const ImageList& list, const ListFigures& figures) {
  kept_ = CopyImageList(list);
  keptFigures_ = figures;
  hasKept_ = true;
}

bool ImageListUndo::Restore(ImageList& list, ListFigures& figures) {
  if (!hasKept_) return false;
  list = std::move(kept_);
  figures = std::move(keptFigures_);
  Forget();
  return true;
}

void ImageListUndo::Forget() {
  kept_ = ImageList();
  keptFigures_ = {};
  hasKept_ = false;
}

}  // namespace imagegen::ui
