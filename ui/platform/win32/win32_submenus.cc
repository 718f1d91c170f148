// Menus that open from a menu, and items whose text and presence the program changes. A Win32
// menu holds no hidden items: a hidden item is removed and inserted again at its place.
#include "ui/platform/win32/win32_text.h"
#include "ui/platform/win32/win32_window.h"

namespace imagegen::ui {

std::wstring Win32MenuItem::ShownText() const {
  return Wide(AmpersandMarkedText(text_) + (shortcut_.empty() ? "" : "\t" + shortcut_));
}

void Win32MenuItem::SetText(const MenuText& text) {
  text_ = text;
  if (!visible_) return;
  ModifyMenuW(popup_, UINT(id_), MF_BYCOMMAND | MF_STRING, UINT_PTR(id_), ShownText().c_str());
  window_.RedrawMenuBar();
}

void Win32MenuItem::SetVisible(bool visible) {
  if (visible == visible_ || !menu_) return;
  menu_->ShowItem(*this, visible);
}

void Win32Menu::ShowItem(Win32MenuItem& item, bool visible) {
  if (!visible) {
    RemoveMenu(popup_, UINT(item.Id()), MF_BYCOMMAND);
  } else {
    UINT place = 0;
    for (const Win32MenuItem* entry : entries_) {
      if (entry == &item) break;
      if (!entry || entry->Visible()) ++place;
    }
    InsertMenuW(popup_, place, MF_BYPOSITION | MF_STRING, UINT_PTR(item.Id()),
                item.ShownText().c_str());
  }
  item.visible_ = visible;
  window_.RedrawMenuBar();
}

Menu& Win32Menu::AddSubmenu(const std::string& name, const MenuText& text) {
  (void)name;  // menus are found by their items' names
  Win32Menu& submenu = window_.AddSubmenu(popup_, text);
  entries_.push_back(nullptr);
  return submenu;
}

// The entry that opens a submenu has the submenu's handle for its command.
void Win32Menu::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (parent_)
    EnableMenuItem(parent_, UINT(UINT_PTR(popup_)),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  window_.RedrawMenuBar();
}

Win32Menu& Win32Window::AddSubmenu(HMENU popup, const MenuText& text) {
  const HMENU submenu = CreatePopupMenu();
  AppendMenuW(popup, MF_POPUP | MF_STRING, UINT_PTR(submenu),
              Wide(AmpersandMarkedText(text)).c_str());
  menus_.push_back(std::make_unique<Win32Menu>(*this, submenu, text, popup));
  return *menus_.back();
}

void Win32Window::RedrawMenuBar() {
  if (menuBar_) DrawMenuBar(handle_);
}

}  // namespace imagegen::ui
