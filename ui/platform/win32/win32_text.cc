/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, first to count the units and then
 * to fill a string of that size.
 */
#include "ui/platform/win32/win32_text.h"

#include <windows.h>

namespace imagegen::ui {

// Invalid UTF-8 becomes U+FFFD rather than being dropped, so that a broken name is still shown.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  // The explicit length keeps a terminating null out of the count: the two bytes of "é" give 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

std::string WindowText(void* window) {
  const HWND handle = static_cast<HWND>(window);
  // One more for the null that GetWindowTextW writes: "Open" needs 5, and the resize leaves 4.
  std::wstring text(size_t(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(handle, text.data(), int(text.size()))));
  return Utf8(text);
}

}  // namespace imagegen::ui
