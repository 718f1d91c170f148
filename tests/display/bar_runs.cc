/*
 * Names the colour of each bitmap column and joins equal neighbours into runs, giving an empty
 * text for a bitmap of no width.
 */
#include "tests/display/bar_runs.h"

#include "ui/display/usage_bar.h"

namespace imagegen {

namespace {

std::string ColumnColour(const ui::RgbBitmap& bitmap, int x) {
  const ui::Rgb top = bitmap.At(x, 0);
  for (int y = 1; y < bitmap.Height(); ++y) {
    if (bitmap.At(x, y) != top) return "mixed";
  }
  if (top == kFreeSpaceColour) return "pale";
  if (top == kUsedAreaColour) return "blue";
  if (top == kBootAreaColour) return "black";
  if (top == kFileDataColour) return "green";
  return "other";
}

}  // namespace

std::string BarRuns(const ui::RgbBitmap& bitmap) {
  std::string runs;
  int start = 0;
  // x runs one past the last column so that the final run is written too; the width test comes
  // first to keep At inside the bitmap.
  for (int x = 1; x <= bitmap.Width(); ++x) {
    const std::string colour = ColumnColour(bitmap, start);
    if (x < bitmap.Width() && ColumnColour(bitmap, x) == colour) continue;
    if (!runs.empty()) runs += " | ";
    runs.append(colour).append(" ").append(std::to_string(start));
    if (x - 1 > start) runs.append("-").append(std::to_string(x - 1));
    start = x;
  }
  return runs;
}

}  // namespace imagegen
