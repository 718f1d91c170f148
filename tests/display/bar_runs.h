// Reads the usage bar back as runs of colour, so that a test states the whole bar in one line.
#pragma once

#include <string>

#include "ui/platform/rgb_bitmap.h"

namespace imagegen {

// "black 0 | blue 1-4 | pale 5-500": each run of equal columns by colour name and column range.
// A column whose rows differ, or a colour not of the bar, reads "mixed" or "other".
std::string BarRuns(const ui::RgbBitmap& bitmap);

}  // namespace imagegen
