// The window's text font: "MS Sans Serif" where it is installed, otherwise the closest sans-serif
// font at hand, always at the same pixel sizes.
#pragma once

#include <QFont>

#include "ui/platform/controls.h"

namespace imagegen::ui {

QFont WindowFont(const Font& font);

}  // namespace imagegen::ui
