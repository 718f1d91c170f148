// Hooks that hand the layout code's display steps to a LayoutDisplay. The window's own hooks
// derive from this and add the messages, titles and progress; everything else stays empty.
#pragma once

#include "model/hooks.h"
#include "ui/display/layout_display.h"

namespace imagegen {

class LayoutDisplayHooks : public Hooks {
 public:
  explicit LayoutDisplayHooks(LayoutDisplay& display) : display_(display) {}

  void ShowDeviceFigures(const DeviceLayout& layout) override {
    display_.ShowDeviceFigures(layout);
  }
  void ShowUsageBar(const DeviceLayout& layout) override { display_.ShowUsageBar(layout); }
  void ShowFreeSpaceTexts(const DeviceLayout& layout) override {
    display_.ShowFreeSpaceTexts(layout);
  }
  // The window adds its repaint after this, so that Add All is seen to progress.
  void ShowFileAdded(const DeviceLayout& layout) override { display_.ShowFileAdded(layout); }

 private:
  LayoutDisplay& display_;
};

}  // namespace imagegen
