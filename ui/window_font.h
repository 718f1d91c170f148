// The window's text font: "MS Sans Serif" where it is installed, otherwise the closest sans-serif
// font at hand, always at the same pixel sizes.
#pragma once

#include <QFont>

namespace imagegen::ui {

QFont WindowFont(int pixelSize, bool bold = false);

}  // namespace imagegen::ui
