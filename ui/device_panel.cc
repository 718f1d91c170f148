/*
 * Builds the controls describing the storage device, carries their state to and from a
 * DeviceSettings, and calls settingsChanged_ when a choice needs a new layout. The constructor
 * creates the controls with no handlers attached, and ConnectEvents attaches them afterwards.
 * ReadSettings and ShowSettings mirror each other, so a field added to one belongs in the other.
 * Selecting SPI locks the page size to its small item, and selecting NAND unlocks it.
 */
#include "ui/device_panel.h"

namespace imagegen::ui {

// The left edge follows from the right one: with rightEnd 268 and width 90 the label spans 178 to
// 268.
Label* RightAlignedLabel(Container& parent, const char* name, int rightEnd, int top, int width) {
  return &parent.AddLabel(Place(name, rightEnd - width, top, width, 14), name, Alignment::right);
}

DevicePanel::DevicePanel(Container& client, const WindowServices& services,
                         std::function<void()> settingsChanged)
    : services_(services), settingsChanged_(std::move(settingsChanged)) {
  deviceBox =
      &client.AddGroupBox(Place("GroupBox1", 8, 166, 322, 298), " Storage Device Parameters ");
  Container& box = deviceBox->ClientArea();
  nandMemory = &box.AddRadioButton(Place("isNand", 10, 20, 110, 17), "Nand Flash");
  nandMemory->Select();
  spiMemory = &box.AddRadioButton(Place("isSPI", 130, 20, 140, 17), "SPI Flash/Eeprom");

  // Both lists are filled in index order from 0, so an item's position is directly the sizeIndex
  // or blockIndex that DeviceSettings holds.
  std::vector<std::string> sizes, blocks;
  for (int i = 0; i < kSizeCount; ++i) sizes.push_back(SizeText(i));
  for (int i = 0; i < kBlockCount; ++i) blocks.push_back(BlockText(i));
  sizeLabel = &box.AddLabel(Place("Label1", 10, 51, 130, 14), "Nominal Size:");
  sizeChoice = &box.AddComboBox(Place("ComboBox1", 146, 47, 122, 22), sizes);
  blockSizeLabel = &box.AddLabel(Place("Label2", 10, 79, 130, 14), "Erasable Block Size:");
  blockSizeChoice = &box.AddComboBox(Place("ComboBox2", 146, 75, 122, 22), blocks);
  pageSizeLabel = &box.AddLabel(Place("Label6", 10, 107, 130, 14), "Page Size:");
  pageSizeChoice = &box.AddComboBox(Place("ComboBox3", 146, 103, 122, 22),
                                    {PageText(PageKind::small), PageText(PageKind::large)});
  accessTimeLabel = &box.AddLabel(Place("Label11", 10, 135, 130, 14), "Bus Access Time ns");
  accessTimeEdit = &box.AddEdit(Place("eNandTime", 146, 132, 122, 20), "70");

  // The device figures, right-aligned with their right ends at x = 268.
  sectorsLabel = &box.AddLabel(Place("Label5", 10, 165, 170, 14), "Number of 512-byte Sectors:");
  sectorCount = RightAlignedLabel(box, "Lsectors", 268, 165, 90);
  pagesLabel = &box.AddLabel(Place("Label7", 10, 184, 170, 14), "Number of Pages:");
  pageCount = RightAlignedLabel(box, "Lpages", 268, 184, 90);
  blocksLabel = &box.AddLabel(Place("Label3", 10, 203, 170, 14), "Number of Erasable Blocks:");
  blockCount = RightAlignedLabel(box, "Lblocks", 268, 203, 90);
  reservedLabel = &box.AddLabel(Place("Area", 10, 222, 166, 14), "Reserved area before FAT image:");
  reservedBlocks = RightAlignedLabel(box, "Lresblocks", 268, 222, 90);
  reservedHint =
      &box.AddLabel(Place("Label8", 10, 239, 250, 14), "(min. 16K) (for firmware and params)");

  forceFatStart = &box.AddCheckBox(Place("Override16k", 10, 266, 220, 17),
                                   "Force FAT partition to start at sector");
  fatStartEdit = &box.AddEdit(Place("ManualFatStartSector", 232, 264, 36, 20), "32");
}

// The two edits get no handler here, so typing in them does not call settingsChanged_; their text
// is taken at the next ReadSettings.
void DevicePanel::ConnectEvents() {
  nandMemory->OnClick = services_.Handler(*this, &DevicePanel::NandMemoryClick);
  spiMemory->OnClick = services_.Handler(*this, &DevicePanel::SpiMemoryClick);
  forceFatStart->OnClick = services_.Handler(*this, &DevicePanel::SettingChange);
  sizeChoice->OnChange = services_.Handler(*this, &DevicePanel::SettingChange);
  blockSizeChoice->OnChange = services_.Handler(*this, &DevicePanel::SettingChange);
  pageSizeChoice->OnChange = services_.Handler(*this, &DevicePanel::SettingChange);
}

void DevicePanel::ReadSettings(DeviceSettings& settings) const {
  settings.memoryKind = spiMemory->Checked() ? MemoryKind::spi : MemoryKind::nand;
  settings.sizeIndex = sizeChoice->ItemIndex();
  settings.blockIndex = blockSizeChoice->ItemIndex();
  // Item 0 is the small page, as the constructor orders the list; every other index reads as
  // large.
  settings.pageKind = pageSizeChoice->ItemIndex() == 0 ? PageKind::small : PageKind::large;
  settings.forceStart = forceFatStart->Checked();
  settings.forcedStartText = fatStartEdit->Text();
  settings.accessTimeText = accessTimeEdit->Text();
}

// With the events live, selecting SPI could run SpiMemoryClick and report a change while the
// remaining controls still show the previous device.
void DevicePanel::ShowSettings(const DeviceSettings& settings) {
  (settings.memoryKind == MemoryKind::spi ? spiMemory : nandMemory)->Select();
  // Set here because the click handlers that otherwise do it are held.
  pageSizeChoice->SetEnabled(settings.memoryKind == MemoryKind::nand);
  sizeChoice->SetItemIndex(settings.sizeIndex);
  blockSizeChoice->SetItemIndex(settings.blockIndex);
  pageSizeChoice->SetItemIndex(settings.pageKind == PageKind::small ? 0 : 1);
  forceFatStart->SetChecked(settings.forceStart);
  if (settings.forceStart) fatStartEdit->SetText(settings.forcedStartText);
  accessTimeEdit->SetText(settings.accessTimeText);
}

void DevicePanel::ShowStartSettings() {
  sizeChoice->SetItemIndex(20);
  blockSizeChoice->SetItemIndex(8);
  pageSizeChoice->SetItemIndex(1);
  // Called last, so that the layout is computed from all three new choices.
  settingsChanged_();
}

void DevicePanel::TakePlayersMemory(BootChoice player) {
  if (player != BootChoice::bootRP_SPI) return services_.Select(*nandMemory);
  // The click this raises can run SpiMemoryClick, which reports a change with the old size and
  // block size still shown; the call at the end reports the finished set.
  services_.Select(*spiMemory);
  blockSizeChoice->SetItemIndex(3);  // "4 KBytes"
  sizeChoice->SetItemIndex(15);      // "16 MBytes"
  settingsChanged_();
}

void DevicePanel::NandMemoryClick() { pageSizeChoice->SetEnabled(true); }

void DevicePanel::SpiMemoryClick() {
  pageSizeChoice->SetEnabled(false);
  // Moved to the small item before the report, so that the layout is computed with that page size.
  pageSizeChoice->SetItemIndex(0);
  settingsChanged_();
}

void DevicePanel::SettingChange() { settingsChanged_(); }

}  // namespace imagegen::ui
