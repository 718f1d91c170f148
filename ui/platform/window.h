// The program's window as the platform shows it: a caption, a fixed client area that holds the
// controls, and a menu bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/platform/controls.h"

namespace imagegen::ui {

// A menu's or item's text, and its access key: the letter of the text that Alt (in the menu
// bar) or the key alone (in an open menu) chooses it by, underlined where the system shows it.
// The text stays as given; the backend marks the letter in its own way.
struct MenuText {
  std::string text;
  char accessKey = 0;  // a letter of text, or 0 for none
};

// The text as Qt and Windows take it: '&' before the access key's first place in the text, any
// '&' of the text itself doubled.
inline std::string AmpersandMarkedText(const MenuText& menuText) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  std::string marked;
  bool placed = menuText.accessKey == 0;
  for (const char c : menuText.text) {
    if (!placed && lower(c) == lower(menuText.accessKey)) {
      marked += '&';
      placed = true;
    }
    if (c == '&') marked += '&';
    marked += c;
  }
  return marked;
}

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual const std::string& Name() const = 0;
  virtual MenuText Text() const = 0;
  virtual void Click() = 0;  // the user chose it
  // The key that chooses the item without opening its menu ("Ctrl+O", "F1"), shown beside its
  // text. On a control's context menu the key only shows what the control itself takes.
  virtual void SetShortcut(const std::string& keys) = 0;
  virtual std::string Shortcut() const = 0;
  // The program's own changes: a new text, and whether the item is in its menu at all (a
  // hidden item keeps its place among the others for when it shows again).
  virtual void SetText(const MenuText& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  Event OnClick;
};

class Menu {
 public:
  virtual ~Menu() = default;
  virtual MenuItem& AddItem(const std::string& name, const MenuText& text) = 0;
  virtual MenuText Text() const = 0;
  // A menu that opens from this one, after the items added so far. Its items are found by
  // name as the menu bar's are, and their commands reach the window the same way.
  virtual Menu& AddSubmenu(const std::string& name, const MenuText& text) = 0;
  // A submenu that cannot be opened is shown greyed.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual std::string Caption() const = 0;
  // The area under the menu bar that holds the controls; the user cannot resize it.
  virtual Container& ClientArea() = 0;
  virtual Rect ClientBounds() const = 0;
  virtual Menu& AddMenu(const std::string& name, const MenuText& text) = 0;
  // The menu bar's menus, in order.
  virtual std::vector<Menu*> Menus() = 0;

  // The control or menu item of that name, or nullptr.
  virtual Control* FindControl(const std::string& name) = 0;
  virtual MenuItem* FindMenuItem(const std::string& name) = 0;

  // What the Tab key does: the focus moves to the next control that takes it. The control with
  // the focus, or nullptr when none has it.
  virtual void PressTab() = 0;
  virtual Control* FocusedControl() = 0;
  // What the Escape key does where no control takes it: a dialog window closes, as Windows'
  // and the desktops' dialogs do.
  virtual void PressEscape() = 0;

  // Shows the window; a dialog window shown already comes to the front, over its owner.
  virtual void Show() = 0;
  virtual bool Visible() const = 0;
  // Closing the main window ends the event loop. The program's own Close asks nothing.
  virtual void Close() = 0;
  // What the user's close does (the title bar's button, Alt+F4): OnCloseAsked is asked first,
  // and false keeps the window open.
  virtual void CloseByUser() = 0;
  std::function<bool()> OnCloseAsked;

  // While long work runs the event loop does not: PaintNow paints what has changed before it
  // returns, PaintLater leaves it to the next pass of the event loop.
  virtual void PaintNow() = 0;
  virtual void PaintLater() = 0;
  // Raised when PaintNow has painted.
  Event OnPainted;
};

}  // namespace imagegen::ui
