// The image list as it was before the user's last remove, move or clear, which Ctrl+Z brings
// back. One step: a second Ctrl+Z finds nothing kept.
#pragma once

#include "model/image_list.h"

namespace imagegen::ui {

class ImageListUndo {
 public:
  // Keeps a copy of list before a change; an empty list is kept too (undoing then empties it).
  void Keep(const ImageList& list);
  bool HasKept() const { return hasKept_; }
  // Gives list the kept entries and forgets them; false, with list as it was, when none are kept.
  bool Restore(ImageList& list);
  void Forget();

 private:
  ImageList kept_;
  bool hasKept_ = false;
};

// A copy of list whose entries' paths live in the copy itself.
ImageList CopyImageList(const ImageList& list);

}  // namespace imagegen::ui
