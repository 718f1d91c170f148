// Menu items' keys: shown after a tab in the item's text, as Windows menus show them, and for the
// menu bar's items put in the table that the event loop translates into their commands.
#include <algorithm>
#include <cctype>

#include "ui/platform/win32/win32_text.h"
#include "ui/platform/win32/win32_window.h"

namespace imagegen::ui {

namespace {

// "Ctrl+O", "Shift+F1", "Del", "Ctrl+Up" as a virtual key with its modifiers; key 0 for a text
// the table does not know.
ACCEL ShortcutKey(const std::string& keys, int id) {
  ACCEL accel{FVIRTKEY, 0, WORD(id)};
  size_t start = 0;
  while (true) {
    const size_t plus = keys.find('+', start);
    const std::string part = keys.substr(start, plus == std::string::npos ? plus : plus - start);
    if (plus == std::string::npos) {
      if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
        accel.key = WORD(std::toupper(static_cast<unsigned char>(part[0])));
      else if (part.size() >= 2 && part[0] == 'F' &&
               std::isdigit(static_cast<unsigned char>(part[1])))
        accel.key = WORD(VK_F1 + std::stoi(part.substr(1)) - 1);
      else if (part == "Esc")
        accel.key = VK_ESCAPE;
      else if (part == "Del")
        accel.key = VK_DELETE;
      else if (part == "Up")
        accel.key = VK_UP;
      else if (part == "Down")
        accel.key = VK_DOWN;
      return accel;
    }
    if (part == "Ctrl") accel.fVirt |= FCONTROL;
    if (part == "Shift") accel.fVirt |= FSHIFT;
    if (part == "Alt") accel.fVirt |= FALT;
    start = plus + 1;
  }
}

}  // namespace

void Win32MenuItem::SetShortcut(const std::string& keys) {
  shortcut_ = keys;
  const std::wstring shown = Wide(AmpersandMarkedText(text_) + "\t" + keys);
  ModifyMenuW(popup_, UINT(id_), MF_BYCOMMAND | MF_STRING, UINT_PTR(id_), shown.c_str());
  window_.AddShortcut(popup_, keys, id_);
}

void Win32Window::AddShortcut(HMENU popup, const std::string& keys, int id) {
  if (std::find(contextMenus_.begin(), contextMenus_.end(), popup) != contextMenus_.end()) return;
  const ACCEL key = ShortcutKey(keys, id);
  if (key.key == 0) return;
  shortcuts_.push_back(key);
  if (shortcutTable_) DestroyAcceleratorTable(shortcutTable_);
  shortcutTable_ = CreateAcceleratorTableW(shortcuts_.data(), int(shortcuts_.size()));
  DrawMenuBar(handle_);
}

}  // namespace imagegen::ui
