// Menus that open from a menu, and items whose text and presence the program changes.
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {

void QtMenuItem::SetText(const MenuText& text) {
  text_ = text;
  action_->setText(ToQt(AmpersandMarkedText(text)));
}

Menu& QtMenu::AddSubmenu(const std::string& name, const MenuText& text) {
  QMenu* submenu = menu_->addMenu(ToQt(AmpersandMarkedText(text)));
  submenu->setObjectName(ToQt(name));
  submenus_.push_back(std::make_unique<QtMenu>(submenu, text));
  return *submenus_.back();
}

}  // namespace imagegen::ui
