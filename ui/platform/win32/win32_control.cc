/*
 * Creates the native child window behind each control, scaled and in the form's font, and measures
 * a font's line height on the screen's DC.
 */
#include "ui/platform/win32/win32_control.h"

#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

HWND CreateControlWindow(const ControlHost& host, const ControlPlace& place,
                         const wchar_t* windowClass, const std::string& text, DWORD style,
                         DWORD extendedStyle, NativeControl* control) {
  const Rect r = host.form.Scale().Scaled(place.bounds);
  const HWND handle = CreateWindowExW(
      extendedStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
      r.width, r.height, host.parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle) throw std::runtime_error("Cannot create the control " + place.name);
  // Stored as a NativeControl pointer, the type PictureProcedure casts it back to; messages sent
  // during creation still find null here.
  SetWindowLongPtrW(handle, GWLP_USERDATA, LONG_PTR(control));
  SendMessageW(handle, WM_SETFONT, WPARAM(host.form.FontHandle(host.form.WindowFont())), FALSE);
  return handle;
}

int LineHeight(HFONT font) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ before = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The font belongs to the caller, so it must not stay selected in the released DC.
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  return int(metrics.tmHeight);
}

}  // namespace imagegen::ui
