// The main window on a top-level Win32 window: a caption, a menu bar, and a client area of
// fixed size (at 96 DPI, scaled to the monitor's) that holds every control as a child window. Its
// window procedure passes each control's notifications and owner drawing on to that control.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ui/platform/win32/win32_controls.h"
#include "ui/platform/window.h"

namespace imagegen::ui {

class Win32Window;

class Win32MenuItem : public MenuItem {
 public:
  Win32MenuItem(Win32Window& window, HMENU popup, std::string name, const MenuText& text, int id)
      : window_(window), popup_(popup), name_(std::move(name)), text_(text), id_(id) {}
  const std::string& Name() const override { return name_; }
  MenuText Text() const override { return text_; }
  void Click() override { Raise(OnClick); }
  void SetShortcut(const std::string& keys) override;
  std::string Shortcut() const override { return shortcut_; }
  void SetText(const MenuText& text) override;
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  int Id() const { return id_; }

 private:
  friend class Win32Menu;
  // The text with its shortcut, as the menu shows it.
  std::wstring ShownText() const;

  Win32Window& window_;
  HMENU popup_;
  std::string name_;
  MenuText text_;
  int id_;  // the command its WM_COMMAND carries
  std::string shortcut_;
  // A menu has no hidden items: a hidden one is taken out, and put back in its place.
  class Win32Menu* menu_ = nullptr;
  bool visible_ = true;
};

class Win32Menu : public Menu {
 public:
  Win32Menu(Win32Window& window, HMENU popup, const MenuText& text, HMENU parent = nullptr)
      : window_(window), popup_(popup), parent_(parent), text_(text) {}
  MenuItem& AddItem(const std::string& name, const MenuText& text) override;
  MenuText Text() const override { return text_; }
  Menu& AddSubmenu(const std::string& name, const MenuText& text) override;
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }
  HMENU Popup() const { return popup_; }
  // Takes the item out of the menu, or puts it back after the entries before it that show.
  void ShowItem(Win32MenuItem& item, bool visible);

 private:
  Win32Window& window_;
  HMENU popup_;   // owned by the menu bar, by the menu it opens from, or by the window for a
                  // context menu
  HMENU parent_;  // the menu it opens from, for a submenu
  MenuText text_;
  bool enabled_ = true;
  // The entries in the order added: an item, or a submenu (item nullptr).
  std::vector<Win32MenuItem*> entries_;
};

struct WindowOptions {
  HWND owner = nullptr;    // the application's window, which bears the task bar button
  bool offscreen = false;  // never shown: for tests
  // A dialog window over its owner, the main window: showing or closing it leaves the owner as
  // it is, and closing it ends no event loop.
  bool dialog = false;
};

class Win32Window : public Window, public FormServices {
 public:
  Win32Window(const std::string& caption, int clientWidth, int clientHeight, const Font& font,
              const WindowOptions& options);
  ~Win32Window() override;

  std::string Caption() const override;
  Container& ClientArea() override { return *client_; }
  Rect ClientBounds() const override;
  Menu& AddMenu(const std::string& name, const MenuText& text) override;
  std::vector<Menu*> Menus() override;
  Control* FindControl(const std::string& name) override;
  MenuItem* FindMenuItem(const std::string& name) override;
  void Show() override;
  bool Visible() const override;
  void Close() override;
  void CloseByUser() override { SendMessageW(handle_, WM_CLOSE, 0, 0); }
  void PressTab() override;
  Control* FocusedControl() override;
  void PressEscape() override;
  void PaintNow() override;
  void PaintLater() override;

  HWND FormHandle() const override { return handle_; }
  Font WindowFont() const override { return font_; }
  const DpiScale& Scale() const override { return scale_; }
  HFONT FontHandle(const Font& font) override;
  void SetToolTip(HWND control, const std::string& text) override;
  void Adopt(std::unique_ptr<Control> control) override;
  Menu& AddContextMenu() override;
  void OpenContextMenu(Menu& menu, POINT at) override;

  // A new menu item's command.
  Win32MenuItem& AddMenuItem(HMENU popup, const std::string& name, const MenuText& text);
  // A submenu of popup, owned by the window as the menu bar's menus are.
  Win32Menu& AddSubmenu(HMENU popup, const MenuText& text);
  // Draws the menu bar anew after one of its menus changed.
  void RedrawMenuBar();
  // The key that sends a menu bar item's command (win32_shortcuts.cc); a context menu's item
  // only shows its key, which its control takes itself.
  void AddShortcut(HMENU popup, const std::string& keys, int id);
  // The table of those keys, for the event loop's TranslateAcceleratorW; null while none.
  HACCEL Shortcuts() const { return shortcutTable_; }
  // The form's part of its window procedure; false leaves the message to the default.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  // The window's outer size that gives the client area its size at the window's scale, under the
  // menu bar as it is; centred on the desktop, or at the top left corner Windows suggests.
  void FitClientArea(const POINT* topLeft = nullptr);
  // Everything at the scale of the monitor the window was moved to (WM_DPICHANGED).
  void ChangeDpi(int dpi, const RECT& suggested);
  // The control with the keyboard focus; the window's own record of it while the window is
  // not shown, when Windows gives the focus to none of its controls.
  HWND FocusedHandle() const;

  HWND handle_ = nullptr;
  DpiScale scale_;
  Font font_;
  WindowOptions options_;
  int clientWidth_;
  int clientHeight_;
  bool shownOffscreen_ = false;
  HMENU menuBar_ = nullptr;
  HWND toolTips_ = nullptr;
  std::vector<std::pair<Font, HFONT>> fonts_;
  std::vector<std::unique_ptr<Control>> controls_;
  HWND tabFocus_ = nullptr;
  std::vector<std::unique_ptr<Win32Menu>> menus_;
  std::vector<Win32Menu*> barMenus_;  // the menu bar's, in order
  std::vector<HMENU> contextMenus_;   // not in the menu bar: destroyed with the window
  std::vector<std::unique_ptr<Win32MenuItem>> menuItems_;
  std::vector<ACCEL> shortcuts_;
  HACCEL shortcutTable_ = nullptr;
  std::unique_ptr<Win32Container> client_;
};

// The program's icon (resource 1), or the system's default one for a program built without it.
HICON ProgramIcon();
// Gives a top-level window the program's icon in the sizes of its caption and of the task bar
// and the Alt+Tab list, each drawn from the icon's own picture of that size.
void SetProgramIcons(HWND window);

}  // namespace imagegen::ui
