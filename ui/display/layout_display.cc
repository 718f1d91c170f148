/*
 * Turns a DeviceLayout into label texts and a painted usage bar. The bar_ bitmap keeps its paint
 * between calls: ShowUsageBar repaints it whole and ShowFileAdded paints on top, so a layout's bar
 * must be shown before its files. Both end by handing the bitmap to the picture control.
 */
#include "ui/display/layout_display.h"

#include <utility>

namespace imagegen {

namespace {

// Position of a sector as a fraction of the device, as the bar takes it.
double DeviceFraction(int32_t sector, const DeviceLayout& layout) {
  // Dividing as int32_t would give 0 for every sector inside the device; here 1000 of 4000 gives
  // 0.25.
  return static_cast<double>(sector) / static_cast<double>(layout.totalSectors);
}

// The display's labels size themselves to their text, the way the window's labels do.
void SetFittedText(ui::Label& label, const std::string& text) {
  label.SetText(text);
  label.FitToText();
}

}  // namespace

LayoutDisplay::LayoutDisplay(const LayoutControls& controls, std::string decimalSeparator)
    : controls_(controls), decimalSeparator_(std::move(decimalSeparator)) {}

void LayoutDisplay::ShowDeviceFigures(const DeviceLayout& layout) {
  SetFittedText(controls_.sectorCount, FigureText(layout.totalSectors));
  SetFittedText(controls_.pageCount, FigureText(layout.pageCount));
  SetFittedText(controls_.blockCount, FigureText(layout.blockCount));
  SetFittedText(controls_.reservedBlocks, std::string(kReservedBlocksText));
}

void LayoutDisplay::ShowUsageBar(const DeviceLayout& layout) {
  // Later fills cover earlier ones and all start at 0, so the order matters: with a disk start of
  // 64 and a next free sector of 1000, 0 to 1000 turns blue, then 0 to 64 black.
  bar_.FillBar(kFreeSpaceColour, 0, 1);
  bar_.FillBar(kUsedAreaColour, 0, DeviceFraction(layout.nextFreeSector, layout));
  bar_.FillBar(kBootAreaColour, 0, DeviceFraction(layout.diskStartSector, layout));
  controls_.usageBar.Show(bar_.Bitmap());
}

void LayoutDisplay::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  SetFittedText(controls_.freeSpaceLabel, FreeSpaceText(layout.freeSectors, decimalSeparator_));
  SetFittedText(controls_.fatRangeLabel,
                FatRangeText(layout.diskStartSector, layout.nextFreeSector));
}

void LayoutDisplay::ShowFileAdded(const DeviceLayout& layout) {
  bar_.FillBar(kFileDataColour, DeviceFraction(layout.rootStartSector, layout),
               DeviceFraction(layout.nextFreeSector, layout));
  controls_.usageBar.Show(bar_.Bitmap());
}

}  // namespace imagegen
