#include "ui/layout_view.h"

#include <QLocale>

#include "ui/platform/controls.h"

namespace imagegen::ui {

namespace {

constexpr int kBarWidth = 501;
constexpr int kBarHeight = 20;

QString Decimal(int64_t value) { return QString::number(value); }

// Eight upper-case hexadecimal digits of the byte address, taken as unsigned 32-bit.
QString ByteAddress(int32_t sector) {
  const uint32_t address = static_cast<uint32_t>(int64_t{sector} * 512);
  return QString("%1").arg(address, 8, 16, QChar('0')).toUpper();
}

QString Megabytes(int32_t sectors) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(sectors / 2048.0, 'f', 2);
}

}  // namespace

// Until the drawn usage bar is plugged in here, the bar is an empty picture of its size.
QWidget* LayoutView::CreateUsageBar(QWidget* parent, int left, int top) {
  auto* bar = new TImage(parent, "Image1", left, top, kBarWidth, kBarHeight);
  bar->Canvas().fill(QColor(239, 255, 239));
  return bar;
}

void LayoutView::ShowDeviceFigures(const DeviceLayout& layout) {
  controls_.Lsectors->setText(Decimal(layout.totalSectors));
  controls_.Lpages->setText(Decimal(layout.pageCount));
  controls_.Lblocks->setText(Decimal(layout.blockCount));
  controls_.Lresblocks->setText("2 erasable blocks");
}

void LayoutView::ShowUsageBar(const DeviceLayout&) { controls_.Image1->update(); }

void LayoutView::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  controls_.LFree->setText("Free Space: " + Decimal(layout.freeSectors) + " sectors (" +
                           Megabytes(layout.freeSectors) + " MB)");
  const int32_t lastSector = layout.nextFreeSector - 1;
  controls_.fatSectors->setText("FAT filesystem image is in sectors " +
                                Decimal(layout.diskStartSector) + "..." + Decimal(lastSector) +
                                " (address 0x" + ByteAddress(layout.diskStartSector) + "...0x" +
                                ByteAddress(lastSector) + ")");
}

void LayoutView::ShowFileAdded(const DeviceLayout&) { controls_.Image1->update(); }

}  // namespace imagegen::ui
