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

std::string FullPath(const std::string& path) {
  const std::wstring wide = Wide(path.empty() ? "." : path);
  const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return Utf8(full);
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

// Opened without sharing, so that a second writer's open fails while this one holds it. The file
// is deleted when the lock is given up; a holder that is killed leaves it, with its note, for
// the next writer to take over.
std::error_code FileLock::TryLock(const std::string& path, bool& heldElsewhere) {
  heldElsewhere = false;
  // A reparse point at the name is opened itself, never followed, and then refused.
  const HANDLE handle =
      ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    heldElsewhere = error == ERROR_SHARING_VIOLATION;
    return heldElsewhere ? std::error_code() : WindowsError(error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    ::CloseHandle(handle);  // not ours: it stays
    return SystemErrorFor(std::errc::file_exists);
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
  path_ = path;
  return {};
}

std::error_code FileLock::Read(std::string& text, size_t limit) const {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  text.resize(limit);
  size_t got = 0;
  while (got < limit) {
    OVERLAPPED at = {};
    at.Offset = DWORD(got);
    DWORD n = 0;
    if (!::ReadFile(handle, text.data() + got, DWORD(limit - got), &n, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return LastWindowsError();
    }
    if (n == 0) break;
    got += n;
  }
  text.resize(got);
  return {};
}

std::error_code FileLock::Clear() {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER start = {};
  if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle))
    return LastWindowsError();
  return {};
}

std::error_code FileLock::Append(std::string_view text) {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER end = {};
  DWORD wrote = 0;
  if (!::SetFilePointerEx(handle, end, nullptr, FILE_END) ||
      !::WriteFile(handle, text.data(), DWORD(text.size()), &wrote, nullptr))
    return LastWindowsError();
  return wrote == text.size() ? std::error_code() : SystemErrorFor(std::errc::no_space_on_device);
}

FileLock::~FileLock() {
  if (handle_ == -1) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  // Deleted as the handle closes, while it is still held, so that no other writer opens the
  // old file meanwhile.
  FILE_DISPOSITION_INFO remove = {TRUE};
  ::SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
  ::CloseHandle(handle);
}

}  // namespace imagegen::os
