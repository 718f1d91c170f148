#include "ui/platform/qt/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace imagegen::ui {

namespace {

// In order of likeness: the narrow Arial-like faces first, the wider DejaVu Sans last.
QString WindowFontFamily() {
  static const QString chosen = [] {
    // The database names a family that several foundries supply "Nimbus Sans [urw]".
    QStringList installed;
    for (const QString& name : QFontDatabase::families())
      installed.append(name.section(" [", 0, 0));
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                               "Nimbus Sans", "Nimbus Sans L", "FreeSans", "DejaVu Sans"}) {
      if (installed.contains(family, Qt::CaseInsensitive)) return QString(family);
    }
    return QString("Sans Serif");
  }();
  return chosen;
}

}  // namespace

QFont WindowFont(const Font& wanted) {
  QFont font(WindowFontFamily());
  font.setPixelSize(wanted.pixelSize);
  font.setBold(wanted.bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace imagegen::ui
