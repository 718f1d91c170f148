/*
 * Lists a folder's files or subfolders through one search loop, where a predicate on the
 * attributes picks the entries, and creates folders. Names are appended to what the caller's
 * vector already holds, and those found before a failure stay in it.
 */
#include "os/directory.h"

#include "os/win32/windows_text.h"

namespace imagegen::os {

namespace {

// The names of directory's entries for which take says yes, given their attributes.
template <class Take>
std::error_code ListTaken(const std::string& directory, std::vector<std::string>& names,
                          Take take) {
  std::wstring pattern = SystemPath(directory);
  if (!pattern.empty() && !IsFolderSeparator(directory.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A search that matches nothing is an empty listing, not a failure. A folder that does not
    // exist gives ERROR_PATH_NOT_FOUND instead and is reported.
    return error == ERROR_FILE_NOT_FOUND ? std::error_code() : WindowsError(error);
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L".." && take(entry.dwFileAttributes)) names.push_back(Utf8(name));
  } while (::FindNextFileW(search, &entry));
  // Read before FindClose, which may overwrite the last error. ERROR_NO_MORE_FILES is the normal
  // end of the loop.
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  return error == ERROR_NO_MORE_FILES ? std::error_code() : WindowsError(error);
}

}  // namespace

std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names) {
  // Devices never show in a listing: what is not a folder is a file.
  return ListTaken(directory, names,
                   [](DWORD attributes) { return !(attributes & FILE_ATTRIBUTE_DIRECTORY); });
}

std::error_code ListSubfolders(const std::string& directory, std::vector<std::string>& names) {
  return ListTaken(directory, names, [](DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  });
}

// A folder that already exists is an error here, ERROR_ALREADY_EXISTS.
std::error_code MakeFolder(const std::string& path) {
  if (!::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return WindowsError(::GetLastError());
  return {};
}

}  // namespace imagegen::os
