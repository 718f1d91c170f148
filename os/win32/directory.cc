#include "os/directory.h"

#include "os/win32/windows_text.h"

namespace imagegen::os {

std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names) {
  std::wstring pattern = Wide(directory);
  if (!pattern.empty() && !IsFolderSeparator(directory.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? std::error_code() : WindowsError(error);
  }
  do {
    // Devices never show in a listing: what is not a folder is a file.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8(entry.cFileName));
  } while (::FindNextFileW(search, &entry));
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  return error == ERROR_NO_MORE_FILES ? std::error_code() : WindowsError(error);
}

}  // namespace imagegen::os
