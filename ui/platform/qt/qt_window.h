// The main window on a QMainWindow: the client area of fixed size under the menu bar.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <memory>

#include "ui/platform/qt/qt_controls.h"
#include "ui/platform/window.h"

namespace imagegen::ui {

class QtMenuItem : public MenuItem {
 public:
  QtMenuItem(QAction* action, const std::string& name, const MenuText& text);
  const std::string& Name() const override { return name_; }
  MenuText Text() const override { return text_; }
  void Click() override { action_->trigger(); }
  void SetShortcut(const std::string& keys) override;
  std::string Shortcut() const override { return shortcut_; }
  void SetText(const MenuText& text) override;
  void SetVisible(bool visible) override { action_->setVisible(visible); }
  bool Visible() const override { return action_->isVisible(); }

 private:
  QAction* action_;  // owned by its menu
  std::string name_;
  MenuText text_;
  std::string shortcut_;
};

class QtMenu : public Menu {
 public:
  QtMenu(QMenu* menu, const MenuText& text) : menu_(menu), text_(text) {}
  MenuItem& AddItem(const std::string& name, const MenuText& text) override;
  MenuText Text() const override { return text_; }
  Menu& AddSubmenu(const std::string& name, const MenuText& text) override;
  void SetEnabled(bool enabled) override { menu_->menuAction()->setEnabled(enabled); }
  bool Enabled() const override { return menu_->menuAction()->isEnabled(); }
  // The item of that name, in this menu or one that opens from it.
  MenuItem* Find(const std::string& name);
  // Opens the menu at a place on the screen, as a context menu.
  void Popup(const QPoint& at) { menu_->popup(at); }

 private:
  QMenu* menu_;  // owned by the menu bar, or by the control it is the context menu of
  MenuText text_;
  std::vector<std::unique_ptr<QtMenuItem>> items_;
  std::vector<std::unique_ptr<QtMenu>> submenus_;
};

class QtWindow : public Window {
 public:
  // With an owner, a dialog window that stays over it.
  QtWindow(const std::string& caption, int clientWidth, int clientHeight, const Font& font,
           QWidget* owner = nullptr);

  std::string Caption() const override { return FromQt(window_->windowTitle()); }
  Container& ClientArea() override { return controls_; }
  Rect ClientBounds() const override;
  Menu& AddMenu(const std::string& name, const MenuText& text) override;
  std::vector<Menu*> Menus() override;
  Control* FindControl(const std::string& name) override;
  MenuItem* FindMenuItem(const std::string& name) override;
  void Show() override;
  bool Visible() const override { return window_->isVisible(); }
  void Close() override;
  void CloseByUser() override { window_->close(); }
  void PressTab() override;
  Control* FocusedControl() override;
  void PressEscape() override;
  void PaintNow() override {
    window_->repaint();
    Raise(OnPainted);
  }
  void PaintLater() override { window_->update(); }

  QMainWindow* Widget() const { return window_.get(); }

 private:
  // The menu bar's height is known once it has menus; the window's height follows it.
  void FixSize();

  std::unique_ptr<QMainWindow> window_;
  std::unique_ptr<QObject> closeFilter_;  // asks OnCloseAsked before the user's close
  bool closing_ = false;                  // the program's own Close, which asks nothing
  QWidget* client_;
  QtContainer controls_;
  std::vector<std::unique_ptr<QtMenu>> menus_;
};

}  // namespace imagegen::ui
