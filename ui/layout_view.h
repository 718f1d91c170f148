// The one place where the window meets the layout display: the device figures, the usage bar
// and the free-space texts. The window routes the display steps of the layout here.
#pragma once

#include <QWidget>

#include "model/device_layout.h"
#include "ui/display/layout_display.h"
#include "ui/display/usage_bar.h"

namespace imagegen::ui {

class LayoutView {
 public:
  // The usage bar, 501 x 20 pixels, at its place in the window's client area.
  static UsageBar* CreateUsageBar(QWidget* parent, int left, int top);

  explicit LayoutView(const LayoutControls& controls) : display_(controls) {}

  void ShowDeviceFigures(const DeviceLayout& layout) { display_.ShowDeviceFigures(layout); }
  void ShowUsageBar(const DeviceLayout& layout) { display_.ShowUsageBar(layout); }
  void ShowFreeSpaceTexts(const DeviceLayout& layout) { display_.ShowFreeSpaceTexts(layout); }
  void ShowFileAdded(const DeviceLayout& layout) { display_.ShowFileAdded(layout); }

 private:
  LayoutDisplay display_;
};

}  // namespace imagegen::ui
