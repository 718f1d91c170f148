// The "Storage Device Parameters" panel: the memory kind, its nominal size, erasable block and
// page size, the bus access time, the device figures the layout gives, and the forced first
// sector of the FAT volume.
#pragma once

#include <functional>

#include "model/device_settings.h"
#include "ui/window_services.h"

namespace imagegen::ui {

class DevicePanel {
 public:
  // settingsChanged: a setting the layout depends on changed; the window computes it anew.
  DevicePanel(Container& client, const WindowServices& services,
              std::function<void()> settingsChanged);
  void ConnectEvents();

  // The device as the controls hold it, into settings.
  void ReadSettings(DeviceSettings& settings) const;
  // Shows the device of settings; the caller holds the events.
  void ShowSettings(const DeviceSettings& settings);
  // The device the window starts with.
  void ShowStartSettings();
  // The memory of a built-in player; the SPI player's chip has its own size and block size.
  void TakePlayersMemory(BootChoice player);

  void NandMemoryClick();
  void SpiMemoryClick();
  // The size, block size, page size or the forced start changed.
  void SettingChange();

  // The controls, by role; each placed under the window's rules' name for it.
  GroupBox* deviceBox;
  RadioButton* nandMemory;
  RadioButton* spiMemory;
  Label* sizeLabel;           // "Nominal Size:"
  ComboBox* sizeChoice;       // nominal size
  Label* blockSizeLabel;      // "Erasable Block Size:"
  ComboBox* blockSizeChoice;  // erasable block size
  Label* pageSizeLabel;       // "Page Size:"
  ComboBox* pageSizeChoice;   // page size
  Label* accessTimeLabel;     // "Bus Access Time ns"
  Edit* accessTimeEdit;       // bus access time
  Label* sectorsLabel;        // "Number of 512-byte Sectors:"
  Label* sectorCount;         // the device's sector count
  Label* pagesLabel;          // "Number of Pages:"
  Label* pageCount;           // the device's page count
  Label* blocksLabel;         // "Number of Erasable Blocks:"
  Label* blockCount;          // the device's block count
  Label* reservedLabel;       // "Reserved area before FAT image:"
  Label* reservedBlocks;      // always "2 erasable blocks"
  Label* reservedHint;        // "(min. 16K) (for firmware and params)"
  CheckBox* forceFatStart;    // forces the volume's first sector
  Edit* fatStartEdit;         // the forced first sector

 private:
  const WindowServices& services_;
  std::function<void()> settingsChanged_;
};

// A label whose right end stays put while its text grows to the left. Its first text is its
// name, replaced by the first layout recomputation.
Label* RightAlignedLabel(Container& parent, const char* name, int rightEnd, int top, int width);

}  // namespace imagegen::ui
