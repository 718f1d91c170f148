#include "tests/display/bar_runs.h"

#include "ui/display/usage_bar.h"

namespace imagegen {

namespace {

std::string ColumnColour(const QImage& bitmap, int x) {
  const QRgb top = bitmap.pixel(x, 0);
  for (int y = 1; y < bitmap.height(); ++y) {
    if (bitmap.pixel(x, y) != top) return "mixed";
  }
  if (top == kFreeSpaceColour.rgb()) return "pale";
  if (top == kUsedAreaColour.rgb()) return "blue";
  if (top == kBootAreaColour.rgb()) return "black";
  if (top == kFileDataColour.rgb()) return "green";
  return "other";
}

}  // namespace

std::string BarRuns(const QImage& bitmap) {
  std::string runs;
  int start = 0;
  for (int x = 1; x <= bitmap.width(); ++x) {
    const std::string colour = ColumnColour(bitmap, start);
    if (x < bitmap.width() && ColumnColour(bitmap, x) == colour) continue;
    if (!runs.empty()) runs += " | ";
    runs.append(colour).append(" ").append(std::to_string(start));
    if (x - 1 > start) runs.append("-").append(std::to_string(x - 1));
    start = x;
  }
  return runs;
}

}  // namespace imagegen
