// The progress bar on the common controls' PROGRESS_CLASS of a thousand steps, hidden until
// work shows on it.
#pragma once

#include "ui/platform/win32/win32_control.h"

namespace imagegen::ui {

class Win32ProgressBar : public Win32Control<ProgressBar> {
 public:
  Win32ProgressBar(const ControlHost& host, const ControlPlace& place);
  void ShowProgress(int64_t done, int64_t total) override;
  void Hide() override;
  bool Showing() const override;
  int Filled() const override { return filled_; }

 private:
  int filled_ = 0;
};

}  // namespace imagegen::ui
