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

// The Windows codes that count as the portable conditions the program tests for; of each
// condition's codes, the first is the one a Windows call gives in its usual case.
struct CodeKind {
  DWORD code;
  std::errc condition;
};
constexpr CodeKind kCodeKinds[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_NAME, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_DRIVE, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NETPATH, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NET_NAME, std::errc::no_such_file_or_directory},
    {ERROR_BAD_PATHNAME, std::errc::no_such_file_or_directory},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_SHARING_VIOLATION, std::errc::permission_denied},
    {ERROR_LOCK_VIOLATION, std::errc::permission_denied},
    {ERROR_WRITE_PROTECT, std::errc::permission_denied},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_FILE_TOO_LARGE, std::errc::file_too_large},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    {ERROR_INVALID_PARAMETER, std::errc::invalid_argument},
    {ERROR_NOT_READY, std::errc::no_such_device},
    {ERROR_FILE_EXISTS, std::errc::file_exists},
    {ERROR_ALREADY_EXISTS, std::errc::file_exists},
    {ERROR_DIRECTORY, std::errc::not_a_directory},
    {ERROR_NOT_ENOUGH_MEMORY, std::errc::not_enough_memory},
    {ERROR_OUTOFMEMORY, std::errc::not_enough_memory},
};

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
    for (const CodeKind& known : kCodeKinds)
      if (known.code == DWORD(code)) return known.condition;
    return std::error_condition(code, *this);
  }
};

}  // namespace

DWORD WindowsCodeFor(std::errc condition) {
  for (const CodeKind& known : kCodeKinds)
    if (known.condition == condition) return known.code;
  return 0;
}

std::error_code WindowsError(DWORD code) {
  static const WindowsCategory category;
  return std::error_code(int(code), category);
}

}  // namespace imagegen::os
