#include "ui/display/usage_bar.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

namespace {

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest < 0.5) return below;
  if (rest > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

void UsageBar::FillBar(ui::Rgb colour, double fromFraction, double toFraction) {
  const double width = bitmap_.Width();
  // The left edge truncates and the right edge rounds up (W x toFraction is never a whole
  // number inside the bar for a layout's fractions), so a span covers every column that its
  // sectors touch and even one sector shows. A fraction of 0 gives an empty span.
  double left = std::trunc(width * fromFraction);
  double right = RoundHalfToEven(width * toFraction + 0.5);
  // Clipped in floating point, before any conversion, so that fractions far outside the bar
  // (a forced start beyond the device) cannot overflow. NaN fails the test below.
  left = std::clamp(left, 0.0, width);
  right = std::clamp(right, 0.0, width);
  if (!(right > left)) return;
  bitmap_.FillColumns(static_cast<int>(left), static_cast<int>(right), colour);
}

}  // namespace imagegen
