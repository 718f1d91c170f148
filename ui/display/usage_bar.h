// The usage bar: a picture of the whole device drawn to scale, one column for every 1/501 of it.
#pragma once

#include "ui/platform/rgb_bitmap.h"

namespace imagegen {

// The bar's colours, by what they stand for on the device.
inline constexpr ui::Rgb kFreeSpaceColour{239, 255, 239};  // pale green, also the background
inline constexpr ui::Rgb kUsedAreaColour{0, 0, 255};  // blue: in use after a layout recomputation
inline constexpr ui::Rgb kBootAreaColour{0, 0, 0};    // black
inline constexpr ui::Rgb kFileDataColour{0, 128, 0};  // green: root directory and added files

class UsageBar {
 public:
  static constexpr int kWidth = 501;
  static constexpr int kHeight = 20;

  // Paints the columns that the sectors from fromFraction to toFraction of the device touch,
  // each fraction being a sector number divided by the device's sector count. Any part outside
  // the bar is dropped; a span whose right edge is not beyond its left edge paints nothing.
  void FillBar(ui::Rgb colour, double fromFraction, double toFraction);

  // The bitmap as painted so far, one pixel per column and row; kept for the life of the bar.
  const ui::RgbBitmap& Bitmap() const { return bitmap_; }

 private:
  ui::RgbBitmap bitmap_{kWidth, kHeight, kFreeSpaceColour};
};

}  // namespace imagegen
