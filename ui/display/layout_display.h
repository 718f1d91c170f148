// Shows the device layout in the window: the device figures, the usage bar, the free space and
// the volume's sector range. Only the layout recomputation, the free-space update and each
// accepted file write to these controls, through the four steps below.
#pragma once

#include <string>

#include "model/device_layout.h"
#include "ui/display/layout_texts.h"
#include "ui/display/usage_bar.h"
#include "ui/platform/controls.h"

namespace imagegen {

// The window's controls that show the layout, named as the window names them. The window owns
// them; they must outlive the LayoutDisplay.
struct LayoutControls {
  ui::Label& sectorCount;
  ui::Label& pageCount;
  ui::Label& blockCount;
  ui::Label& reservedBlocks;
  ui::Label& freeSpaceLabel;
  ui::Label& fatRangeLabel;
  ui::Picture& usageBar;
};

class LayoutDisplay {
 public:
  // decimalSeparator goes into the MB figure; by default the user's, as the C library's
  // numeric locale has it when the display is made.
  explicit LayoutDisplay(const LayoutControls& controls,
                         std::string decimalSeparator = LocaleDecimalSeparator());

  // After the page and block counts are known: sectors, pages, blocks, and the fixed
  // reserved-area text.
  void ShowDeviceFigures(const DeviceLayout& layout);
  // After the used-end counter is known: the whole bar pale green, everything in use blue, the
  // boot area black over it.
  void ShowUsageBar(const DeviceLayout& layout);
  // After freeSectors is set: the free-space text and the volume's sector range.
  void ShowFreeSpaceTexts(const DeviceLayout& layout);
  // After a file was accepted: the root directory and all file data so far in green. The boot
  // sector and FAT keep their blue, the boot area its black; the caller repaints the window.
  void ShowFileAdded(const DeviceLayout& layout);

 private:
  LayoutControls controls_;
  std::string decimalSeparator_;
  UsageBar bar_;
};

}  // namespace imagegen
