/*
 * Tells where the user's settings, the user's documents and the program itself are, as UTF-8 text.
 * A failed lookup gives an empty string, except that the documents folder first falls back to the
 * user's profile.
 */
#include "os/user_folders.h"

#include <shlobj.h>

#include "os/win32/windows_text.h"

namespace imagegen::os {

std::string EnvironmentValue(const char* name) {
  const std::wstring wideName = Wide(name);
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  // size counts the closing null and got does not; got reaches size only if the value grew between
  // the calls, and the result is then empty.
  value.resize(got < size ? got : 0);
  return Utf8(value);
}

std::string UserConfigBase() { return EnvironmentValue("APPDATA"); }

std::string UserDocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    return EnvironmentValue("USERPROFILE");
  return Utf8(path);
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  if (length == 0 || length >= path.size()) return "";
  path.resize(length);
  return Utf8(path.substr(0, path.find_last_of(L"\\/")));
}

std::vector<std::string> InstalledFirmwareFolders() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  return {folder};
}

}  // namespace imagegen::os
