// The usage bar: a picture of the whole device drawn to scale, one column for every 1/501 of it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace imagegen {

// The bar's colours, by what they stand for on the device.
inline const QColor kFreeSpaceColour{239, 255, 239};  // pale green, also the background
inline const QColor kUsedAreaColour{0, 0, 255};       // blue: in use after a layout recomputation
inline const QColor kBootAreaColour{0, 0, 0};         // black
inline const QColor kFileDataColour{0, 128, 0};       // green: root directory and added files

class UsageBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 501;
  static constexpr int kHeight = 20;

  explicit UsageBar(QWidget* parent = nullptr);

  // Paints the columns that the sectors from fromFraction to toFraction of the device touch,
  // each fraction being a sector number divided by the device's sector count. Any part outside
  // the bar is dropped; a span whose right edge is not beyond its left edge paints nothing.
  void FillBar(const QColor& colour, double fromFraction, double toFraction);

  // The bitmap as painted so far, one pixel per column and row.
  const QImage& bitmap() const { return bitmap_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage bitmap_;  // kept for the life of the bar and shown unscaled
};

}  // namespace imagegen
