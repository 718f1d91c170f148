/*
 * Shows progress in thousandths on a native bar, which appears at the first report and stays until
 * hidden.
 */
#include "ui/platform/win32/win32_progress_bar.h"

#include <commctrl.h>

namespace imagegen::ui {

Win32ProgressBar::Win32ProgressBar(const ControlHost& host, const ControlPlace& place)
    : Win32Control(host, place, PROGRESS_CLASSW, "", 0) {
  SendMessageW(handle_, PBM_SETRANGE32, 0, 1000);
  ShowWindow(handle_, SW_HIDE);
}

void Win32ProgressBar::ShowProgress(int64_t done, int64_t total) {
  const int filled = FilledThousandths(done, total);
  // Called for every block written: the bar repaints only when it has grown.
  if (filled != filled_) {
    filled_ = filled;
    SendMessageW(handle_, PBM_SETPOS, WPARAM(filled), 0);
  }
  if (!IsWindowVisible(handle_)) ShowWindow(handle_, SW_SHOWNA);
}

void Win32ProgressBar::Hide() { ShowWindow(handle_, SW_HIDE); }

// Reads the bar's own style bit, because IsWindowVisible is also false while a parent window is
// hidden, as with an offscreen form.
bool Win32ProgressBar::Showing() const { return GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE; }

}  // namespace imagegen::ui
