// The program's window as the platform shows it: a caption, a fixed client area that holds the
// controls, and a menu bar.
#pragma once

#include <string>

#include "ui/platform/controls.h"

namespace imagegen::ui {

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual const std::string& Name() const = 0;
  virtual void Click() = 0;  // the user chose it
  Event OnClick;
};

class Menu {
 public:
  virtual ~Menu() = default;
  virtual MenuItem& AddItem(const std::string& name, const std::string& text) = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual std::string Caption() const = 0;
  // The area under the menu bar that holds the controls; the user cannot resize it.
  virtual Container& ClientArea() = 0;
  virtual Rect ClientBounds() const = 0;
  virtual Menu& AddMenu(const std::string& name, const std::string& text) = 0;

  // The control or menu item of that name, or nullptr.
  virtual Control* FindControl(const std::string& name) = 0;
  virtual MenuItem* FindMenuItem(const std::string& name) = 0;

  virtual void Show() = 0;
  virtual bool Visible() const = 0;
  // Closing the main window ends the event loop.
  virtual void Close() = 0;

  // While long work runs the event loop does not: PaintNow paints what has changed before it
  // returns, PaintLater leaves it to the next pass of the event loop.
  virtual void PaintNow() = 0;
  virtual void PaintLater() = 0;
};

}  // namespace imagegen::ui
