// The image list as it was before the user's last remove, move or clear, or before a write
// emptied it, which Ctrl+Z brings back with what the window showed of it. One step: a second
// Ctrl+Z finds nothing kept.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "audio/decode_check.h"
#include "model/image_list.h"

namespace imagegen::ui {

// What the window shows of a list beyond its entries, which belongs to that list alone: where
// an opened image's settings came from, and how each of its files decoded.
struct ListFigures {
  std::string openedImageNote;
  std::unordered_map<int64_t, audio::DecodeCheck> imageSongs;  // by where the bytes begin
};

class ImageListUndo {
 public:
  // Keeps a copy of list before a change, with its figures; an empty list is kept too (undoing
  // then empties it).
  void Keep(const ImageList& list, const ListFigures& figures);
  bool HasKept() const { return hasKept_; }
  // Gives list and figures the kept ones and forgets them; false, with both as they were, when
  // none are kept.
  bool Restore(ImageList& list, ListFigures& figures);
  void Forget();

 private:
  ImageList kept_;
  ListFigures keptFigures_;
  bool hasKept_ = false;
};

// A copy of list whose entries' paths live in the copy itself.
ImageList CopyImageList(const ImageList& list);

}  // namespace imagegen::ui
