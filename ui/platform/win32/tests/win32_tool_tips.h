// The form's tooltip as the tests read it: the text its tool for a control holds once the
// mouse has moved over a point of that control.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <string>

#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

// The form's tooltip control, a popup window of this thread that the form owns.
inline HWND ToolTipsOf(HWND form) {
  struct Search {
    HWND form, found;
  } search{form, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        wchar_t name[64];
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == search.form)
          search.found = window;
        return search.found == nullptr;
      },
      LPARAM(&search));
  return search.found;
}

// What the control's tooltip says with the mouse at a point of its client area.
inline std::string ToolTipAt(HWND form, HWND control, POINT at) {
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  const HWND tips = ToolTipsOf(form);
  if (!tips) return "";
  wchar_t text[1024] = L"";
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.hwnd = form;
  tool.uId = UINT_PTR(control);
  tool.lpszText = text;
  SendMessageW(tips, TTM_GETTEXTW, 1024, LPARAM(&tool));
  return Utf8(text);
}

}  // namespace imagegen::ui
