// What every Windows side of the seam shares: paths and texts in UTF-16, and the system's
// error codes as std::error_code.
#pragma once

#include <windows.h>

#include <string>
#include <system_error>

namespace imagegen::os {

// A UTF-8 text as the wide text that the Windows calls take.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);
// A path as the wide file calls take it at any length: one of MAX_PATH - 12 characters or more
// (the shortest limit, a new folder's) is made whole and given the \\?\ form, in which Windows
// takes 32,767 characters; a shorter one goes as it is, so that the system sees what the user
// typed.
std::wstring SystemPath(std::string_view path);

// A Windows error code, comparable with std::errc.
std::error_code WindowsError(DWORD code);
// The code a Windows call gives in the usual case of condition; 0 for a condition that has none.
DWORD WindowsCodeFor(std::errc condition);
inline std::error_code LastWindowsError() { return WindowsError(::GetLastError()); }

}  // namespace imagegen::os
