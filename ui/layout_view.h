// The one place where the window meets the layout display: the device figures, the usage bar
// and the free-space texts. The window routes the display steps of the layout here.
#pragma once

#include <QLabel>
#include <QWidget>

#include "model/device_layout.h"

namespace imagegen::ui {

// The controls that show the layout, all owned by the window.
struct LayoutControls {
  QLabel* Lsectors = nullptr;
  QLabel* Lpages = nullptr;
  QLabel* Lblocks = nullptr;
  QLabel* Lresblocks = nullptr;
  QWidget* Image1 = nullptr;
  QLabel* LFree = nullptr;
  QLabel* fatSectors = nullptr;
};

class LayoutView {
 public:
  // The usage bar, 501 x 20 pixels, at its place in the window's client area.
  static QWidget* CreateUsageBar(QWidget* parent, int left, int top);

  explicit LayoutView(const LayoutControls& controls) : controls_(controls) {}

  void ShowDeviceFigures(const DeviceLayout& layout);
  void ShowUsageBar(const DeviceLayout& layout);
  void ShowFreeSpaceTexts(const DeviceLayout& layout);
  void ShowFileAdded(const DeviceLayout& layout);

 private:
  LayoutControls controls_;
};

}  // namespace imagegen::ui
