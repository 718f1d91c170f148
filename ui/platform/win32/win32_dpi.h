// The window's scale on its monitor. The form places its controls and sizes its fonts in pixels
// of a 96 DPI screen; on a monitor of more dots per inch (a laptop at 150 %, 144 DPI) the
// backend makes each of them that much larger, so that the window looks as drawn instead of
// small, or stretched and blurred by Windows. What the form reads back (bounds, text widths) is
// in its own 96 DPI pixels again.
#pragma once

#include <windows.h>

#include "ui/platform/controls.h"

namespace imagegen::ui {

constexpr int kFormDpi = 96;  // the DPI the form's places and font sizes are given at

class DpiScale {
 public:
  explicit DpiScale(int dpi = kFormDpi) : dpi_(dpi) {}
  int Dpi() const { return dpi_; }
  // A length of the form on the monitor, to the nearest pixel.
  int Scaled(int length) const { return MulDiv(length, dpi_, kFormDpi); }
  // A length measured on the monitor in the form's pixels, rounded up: scaled again, it holds
  // at least what was measured.
  int Unscaled(int pixels) const { return (pixels * kFormDpi + dpi_ - 1) / dpi_; }
  // Each of the four scaled on its own, so that a control fitted to its text keeps all of it.
  Rect Scaled(const Rect& bounds) const {
    return {Scaled(bounds.left), Scaled(bounds.top), Scaled(bounds.width), Scaled(bounds.height)};
  }

 private:
  int dpi_;
};

// The DPI of the monitor the window is on, as Windows 10 (1607 and later) tells a program that
// is aware of each monitor's; on earlier versions the system's.
int WindowDpi(HWND window);

}  // namespace imagegen::ui
