#include "ui/display/layout_display.h"

#include <cassert>
#include <utility>

namespace imagegen {

namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// Position of a sector as a fraction of the device, as the bar takes it.
double DeviceFraction(int32_t sector, const DeviceLayout& layout) {
  return static_cast<double>(sector) / static_cast<double>(layout.totalSectors);
}

}  // namespace

LayoutDisplay::LayoutDisplay(const LayoutControls& controls, std::string decimalSeparator)
    : controls_(controls), decimalSeparator_(std::move(decimalSeparator)) {
  assert(controls_.Lsectors && controls_.Lpages && controls_.Lblocks && controls_.Lresblocks &&
         controls_.LFree && controls_.fatSectors && controls_.Image1);
}

void LayoutDisplay::ShowDeviceFigures(const DeviceLayout& layout) {
  SetFittedLabelText(controls_.Lsectors, ToQString(FigureText(layout.totalSectors)));
  SetFittedLabelText(controls_.Lpages, ToQString(FigureText(layout.pageCount)));
  SetFittedLabelText(controls_.Lblocks, ToQString(FigureText(layout.blockCount)));
  SetFittedLabelText(controls_.Lresblocks, ToQString(std::string(kReservedBlocksText)));
}

void LayoutDisplay::ShowUsageBar(const DeviceLayout& layout) {
  UsageBar* bar = controls_.Image1;
  bar->FillBar(kFreeSpaceColour, 0, 1);
  bar->FillBar(kUsedAreaColour, 0, DeviceFraction(layout.nextFreeSector, layout));
  bar->FillBar(kBootAreaColour, 0, DeviceFraction(layout.diskStartSector, layout));
}

void LayoutDisplay::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  SetFittedLabelText(controls_.LFree,
                     ToQString(FreeSpaceText(layout.freeSectors, decimalSeparator_)));
  SetFittedLabelText(controls_.fatSectors,
                     ToQString(FatRangeText(layout.diskStartSector, layout.nextFreeSector)));
}

void LayoutDisplay::ShowFileAdded(const DeviceLayout& layout) {
  controls_.Image1->FillBar(kFileDataColour, DeviceFraction(layout.rootStartSector, layout),
                            DeviceFraction(layout.nextFreeSector, layout));
}

void SetFittedLabelText(QLabel* label, const QString& text) {
  const QRect before = label->geometry();
  label->setText(text);
  label->adjustSize();
  if (label->alignment() & Qt::AlignRight) {
    label->move(before.x() + before.width() - label->width(), before.y());
  } else {
    label->move(before.topLeft());
  }
}

}  // namespace imagegen
