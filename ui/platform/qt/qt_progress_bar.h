// The progress bar on a QProgressBar of a thousand steps, hidden until work shows on it.
#pragma once

#include <QProgressBar>

#include "ui/platform/qt/qt_control.h"

namespace imagegen::ui {

class QtProgressBar : public QtControl<ProgressBar, QProgressBar> {
 public:
  QtProgressBar(QWidget* parent, const ControlPlace& place);
  void ShowProgress(int64_t done, int64_t total) override;
  void Hide() override { hide(); }
  bool Showing() const override { return !isHidden(); }
  int Filled() const override { return value(); }
};

}  // namespace imagegen::ui
