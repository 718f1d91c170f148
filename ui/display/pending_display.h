// The layout display steps that have been asked for but not yet shown. Adding ten thousand files
// asks for new free-space texts and a new usage bar after every file; only the last of them can
// be seen, so the window shows them when it is next painted, before a message box and at the
// end of every event.
#pragma once

#include <optional>

#include "model/device_layout.h"
#include "ui/display/layout_display.h"

namespace imagegen {

class PendingDisplay {
 public:
  void DeviceFigures(const DeviceLayout& layout) { figures_ = layout; }
  // A new bar replaces everything painted on the old one, files included.
  void UsageBar(const DeviceLayout& layout) {
    bar_ = layout;
    fileAdded_.reset();
  }
  void FreeSpaceTexts(const DeviceLayout& layout) { freeSpace_ = layout; }
  // The span of the files added so far covers that of every earlier file.
  void FileAdded(const DeviceLayout& layout) { fileAdded_ = layout; }

  // Shows the last of each step, the bar before the files painted on it.
  void Flush(LayoutDisplay& display) {
    if (figures_) display.ShowDeviceFigures(*figures_);
    if (bar_) display.ShowUsageBar(*bar_);
    if (freeSpace_) display.ShowFreeSpaceTexts(*freeSpace_);
    if (fileAdded_) display.ShowFileAdded(*fileAdded_);
    figures_.reset();
    bar_.reset();
    freeSpace_.reset();
    fileAdded_.reset();
  }

 private:
  std::optional<DeviceLayout> figures_;
  std::optional<DeviceLayout> bar_;
  std::optional<DeviceLayout> freeSpace_;
  std::optional<DeviceLayout> fileAdded_;
};

}  // namespace imagegen
