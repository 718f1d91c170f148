// The mark before a line whose owner marks it (a song the player will not play): a red square
// with a white exclamation mark, in pixels of our own. Both backends show this very picture, so
// that it looks the same on Linux and Windows whatever the desktop's icon theme, and needs no
// glyph that the classic Windows face lacks (MS Sans Serif has no warning sign).
#pragma once

#include "ui/platform/rgb_bitmap.h"

namespace imagegen::ui {

inline constexpr int kLineMarkSize = 10;  // pixels square, within the line height of either face
inline constexpr int kLineMarkGap = 3;    // pixels between the mark's column and the line's text

inline RgbBitmap LineMark() {
  constexpr Rgb kRed{0xD0, 0x20, 0x20};
  constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
  RgbBitmap mark(kLineMarkSize, kLineMarkSize, kRed);
  // The exclamation mark: a bar two pixels wide over rows 2 to 5, its dot on rows 7 and 8.
  for (int y : {2, 3, 4, 5, 7, 8})
    for (int x : {4, 5}) mark.Set(x, y, kWhite);
  return mark;
}

}  // namespace imagegen::ui
