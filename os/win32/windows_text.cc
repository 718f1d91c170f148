#include "os/win32/windows_text.h"

#include <algorithm>

#include "os/utf16.h"

namespace imagegen::os {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows texts are UTF-16");

std::wstring Wide(std::string_view text) {
  const std::u16string wide = Utf16FromUtf8(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Utf8(std::wstring_view text) {
  return Utf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring SystemPath(std::string_view path) {
  std::wstring wide = Wide(path);
  if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\")) return wide;
  // The \\?\ form is taken as it stands: no '/' for '\\', no "." or "..", no relative path.
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring whole(needed, L'\0');
  const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, whole.data(), nullptr);
  if (got == 0 || got >= needed) return wide;
  whole.resize(got);
  if (whole.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + whole.substr(2);  // \\server\share
  return L"\\\\?\\" + whole;
}

namespace {

// The message table's text for code in language (0: Windows' own order of languages), or
// empty when it has none.
std::wstring SystemText(DWORD code, DWORD language) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
  if (text) ::LocalFree(text);
  return message;
}

// Windows' own error codes, with their own texts, that compare equal to the portable
// conditions the program tests for.
class WindowsCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  // The system's sentence in the user's language, or in the system's when there is none in
  // the user's: as the reason in "File not found: PATH (reason)", on one line and without its
  // full stop.
  std::string message(int code) const override {
    std::wstring text = SystemText(DWORD(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
    if (text.empty()) text = SystemText(DWORD(code), 0);
    if (text.empty()) return "Windows error " + std::to_string(code);
    // A long text is broken into lines by CR LF, and ends with one.
    std::erase(text, L'\r');
    std::replace(text.begin(), text.end(), L'\n', L' ');
    while (!text.empty() && text.back() == L' ') text.pop_back();
    if (!text.empty() && text.back() == L'.') text.pop_back();
    return Utf8(text);
  }

  std::error_condition default_error_condition(int code) const noexcept override {
    switch (code) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
      case ERROR_BAD_PATHNAME:
        return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
      case ERROR_WRITE_PROTECT:
        return std::errc::permission_denied;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      case ERROR_FILE_TOO_LARGE:
        return std::errc::file_too_large;
      case ERROR_FILENAME_EXCED_RANGE:
        return std::errc::filename_too_long;
      case ERROR_INVALID_PARAMETER:
        return std::errc::invalid_argument;
      case ERROR_NOT_READY:
        return std::errc::no_such_device;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return std::errc::file_exists;
      case ERROR_DIRECTORY:
        return std::errc::not_a_directory;
      case ERROR_NOT_ENOUGH_MEMORY:
      case ERROR_OUTOFMEMORY:
        return std::errc::not_enough_memory;
      default:
        return std::error_condition(code, *this);
    }
  }
};

}  // namespace

std::error_code WindowsError(DWORD code) {
  static const WindowsCategory category;
  return std::error_code(int(code), category);
}

}  // namespace imagegen::os
