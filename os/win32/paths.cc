#include "os/paths.h"

#include "os/file.h"
#include "os/system_error.h"
#include "os/win32/windows_text.h"

namespace imagegen::os {

std::error_code CheckWritableFolder(const std::string& folder) {
  PathFacts facts;
  if (const std::error_code error = Inspect(folder.c_str(), facts)) return error;
  if (facts.kind == PathKind::missing) return SystemErrorFor(std::errc::no_such_file_or_directory);
  if (facts.kind != PathKind::directory) return SystemErrorFor(std::errc::not_a_directory);
  // Whether a file may be made there shows only when it is made: Windows' rights are not
  // mode bits.
  return {};
}

size_t LongestName(const std::string&) { return 255; }

// Long paths go to the wide calls in the \\?\ form (SystemPath), which takes 32,767
// characters with its prefix of up to eight.
size_t LongestPath() { return 32767 - 8; }

size_t LengthAsSystemCounts(std::string_view text) { return Wide(text).size(); }
const char* const kLengthUnit = "characters";

bool IsDeviceName(std::string_view name) {
  // What comes before the first dot, without the spaces Windows drops at its end.
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

std::error_code CreateFolder(const std::string& path) {
  if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return {};
  const DWORD error = ::GetLastError();
  PathFacts facts;
  if (error == ERROR_ALREADY_EXISTS && !Inspect(path.c_str(), facts) &&
      facts.kind == PathKind::directory)
    return {};
  return WindowsError(error);
}

std::error_code MoveIntoPlace(const std::string& from, const std::string& to) {
  if (::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return LastWindowsError();
}

std::error_code RemoveFile(const std::string& path) {
  return ::DeleteFileW(SystemPath(path).c_str()) ? std::error_code() : LastWindowsError();
}

// Opened without sharing, so that a second writer's open fails while this one holds it, and
// deleted by Windows when the handle closes, even when the program ends without closing it.
std::error_code FileLock::TryLock(const std::string& path, bool& heldElsewhere) {
  heldElsewhere = false;
  // A reparse point at the name is opened itself, never followed, and then refused.
  const HANDLE handle = ::CreateFileW(
      SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    heldElsewhere = error == ERROR_SHARING_VIOLATION;
    return heldElsewhere ? std::error_code() : WindowsError(error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    // Not ours: it stays when the handle closes.
    FILE_DISPOSITION_INFO keep = {FALSE};
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &keep, sizeof keep);
    ::CloseHandle(handle);
    return SystemErrorFor(std::errc::file_exists);
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
  path_ = path;
  return {};
}

FileLock::~FileLock() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace imagegen::os
