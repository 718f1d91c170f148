/*
 * Makes the usage bar at its own fixed size, for the parent widget to delete.
 */
#include "ui/layout_view.h"

namespace imagegen::ui {

UsageBar* LayoutView::CreateUsageBar(QWidget* parent, int left, int top) {
  auto* bar = new UsageBar(parent);
  bar->setObjectName("Image1");
  bar->setGeometry(left, top, UsageBar::kWidth, UsageBar::kHeight);
  return bar;
}

}  // namespace imagegen::ui
