// What every control of the Win32 backend has in common: a native child window of the form,
// made at once with its text, style and font, and tied to the platform's control so that the
// form's window procedure can pass each notification on to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/platform/controls.h"
#include "ui/platform/win32/win32_dpi.h"
#include "ui/platform/window.h"

namespace imagegen::ui {

// What the form's window procedure passes on to the control that sent it.
class NativeControl {
 public:
  virtual ~NativeControl() = default;
  HWND Handle() const { return handle_; }
  // A WM_COMMAND notification (BN_CLICKED, LBN_SELCHANGE, CBN_SELCHANGE...) from the control.
  virtual void Notify(int /*code*/) {}
  // WM_DRAWITEM, for the owner-drawn lists.
  virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}
  // WM_PAINT, for the controls of the backend's own window classes.
  virtual void Paint() {}
  // The window moved to a monitor of another DPI: place and font again at its scale.
  virtual void ScaleToDpi() {}

 protected:
  HWND handle_ = nullptr;
};

// What the form gives its controls: fonts, tooltips and a home for every control made.
class FormServices {
 public:
  virtual ~FormServices() = default;
  virtual HWND FormHandle() const = 0;
  virtual Font WindowFont() const = 0;
  // The monitor's DPI against the form's 96.
  virtual const DpiScale& Scale() const = 0;
  // One font object per face and size at the form's scale, kept as long as the form (or until
  // its DPI changes, when each control takes its font again).
  virtual HFONT FontHandle(const Font& font) = 0;
  virtual void SetToolTip(HWND control, const std::string& text) = 0;
  // The form owns every control for as long as it lives.
  virtual void Adopt(std::unique_ptr<Control> control) = 0;
  // A menu that a control opens where the user right-clicks; its items' commands go to the
  // form, like those of the menu bar. The form keeps it as long as it lives.
  virtual Menu& AddContextMenu() = 0;
  // Opens a context menu at a point on the screen.
  virtual void OpenContextMenu(Menu& menu, POINT at) = 0;
};

class Win32RadioButton;
// The radio buttons of one container, which exclude each other.
using RadioGroup = std::vector<Win32RadioButton*>;

// Where a control is made: a child window of the form, or of a group box, which passes its
// controls' notifications on to the form.
struct ControlHost {
  FormServices& form;
  HWND parent;
  RadioGroup& radios;
};

// Calls the event when it is set; the window leaves events without a handler empty.
template <class Handler, class... Arguments>
void Raise(const Handler& event, const Arguments&... arguments) {
  if (event) event(arguments...);
}

// Makes the native child window of control, placed in its container at the form's scale and in
// the form's font.
HWND CreateControlWindow(const ControlHost& host, const ControlPlace& place,
                         const wchar_t* windowClass, const std::string& text, DWORD style,
                         DWORD extendedStyle, NativeControl* control);

// The height of a line of text in a font, in pixels.
int LineHeight(HFONT font);

template <class Interface>
class Win32Control : public Interface, public NativeControl {
 public:
  Win32Control(const ControlHost& host, const ControlPlace& place, const wchar_t* windowClass,
               const std::string& text, DWORD style, DWORD extendedStyle = 0)
      : host_(host), name_(place.name), bounds_(place.bounds), font_(host.form.WindowFont()) {
    handle_ = CreateControlWindow(host, place, windowClass, text, style, extendedStyle, this);
  }

  const std::string& Name() const override { return name_; }
  Rect Bounds() const override { return bounds_; }
  bool Enabled() const override { return IsWindowEnabled(handle_); }
  void SetEnabled(bool enabled) override { EnableWindow(handle_, enabled); }
  Font TextFont() const override { return font_; }
  void SetTextFont(const Font& font) override {
    font_ = font;
    SendMessageW(handle_, WM_SETFONT, WPARAM(FontHandle()), TRUE);
    FontChanged();
  }
  void ScaleToDpi() override {
    SendMessageW(handle_, WM_SETFONT, WPARAM(FontHandle()), FALSE);
    FontChanged();
    Place(bounds_);
  }
  void SetToolTip(const std::string& text) override {
    toolTip_ = text;
    host_.form.SetToolTip(handle_, text);
  }
  std::string ToolTip() const override { return toolTip_; }

 protected:
  HFONT FontHandle() const { return host_.form.FontHandle(font_); }
  const DpiScale& Scale() const { return host_.form.Scale(); }
  // Moves the control inside its container; bounds at the form's 96 DPI.
  void Place(const Rect& bounds) {
    bounds_ = bounds;
    const Rect shown = Scale().Scaled(bounds);
    // Drawn anew: the old picture copied to the new place would show the old text's pixels.
    SetWindowPos(handle_, nullptr, shown.left, shown.top, shown.width, shown.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    InvalidateRect(handle_, nullptr, TRUE);
  }
  // For controls whose line height follows their font.
  virtual void FontChanged() {}

  ControlHost host_;

 private:
  std::string name_;
  Rect bounds_;
  Font font_;
  std::string toolTip_;
};

}  // namespace imagegen::ui
