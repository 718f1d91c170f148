/*
 * Inspects, reads and writes files through Win32 handles, reporting failures as Windows error
 * codes. A File holds its handle as an integer, with kClosed marking that there is none. Transfers
 * loop, because one call may move fewer bytes than asked and its count has only 32 bits. Reaching
 * the end of a file is success with a smaller got, so callers must look at got as well as the
 * error.
 */
#include "os/file.h"

#include <algorithm>

#include "os/win32/windows_text.h"

namespace imagegen::os {

namespace {

// ReadFile and WriteFile take 32-bit counts.
constexpr size_t kLargestPiece = size_t{1} << 30;

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::error_code FactsOf(HANDLE handle, PathFacts& facts) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return LastWindowsError();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.kind = PathKind::directory;
  } else {
    facts.kind = ::GetFileType(handle) == FILE_TYPE_DISK ? PathKind::regular : PathKind::other;
  }
  // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
  facts.size = facts.kind == PathKind::regular
                   ? int64_t(uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow)
                   : 0;
  // Volume number and file index together name the file itself, so two hard links to it give the
  // same identity.
  facts.identity = {info.dwVolumeSerialNumber,
                    uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
  facts.readOnly =
      facts.kind == PathKind::regular && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  // A FILETIME, counted in steps of 100 nanoseconds since 1601.
  facts.modified = int64_t(uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 |
                           info.ftLastWriteTime.dwLowDateTime);
  return {};
}

bool MeansMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_INVALID_DRIVE ||
         error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

// Every open shares the file with other readers and writers, as a POSIX open does; backup
// semantics let a directory open too, so that its kind can be told apart.
HANDLE OpenExisting(std::string_view path, DWORD access) {
  return ::CreateFileW(SystemPath(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::error_code Inspect(const char* path, PathFacts& facts) {
  facts = PathFacts{};
  if (*path == '\0') return {};
  // Access 0 asks for attributes only, so a file whose contents the user may not read can still be
  // inspected.
  const HANDLE handle = OpenExisting(path, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A missing path is no error: facts simply keep their defaults.
    return MeansMissing(error) ? std::error_code() : WindowsError(error);
  }
  const std::error_code error = FactsOf(handle, facts);
  ::CloseHandle(handle);
  return error;
}

File::~File() {
  if (isOpen()) ::CloseHandle(Handle(handle_));
}

std::error_code File::OpenForReading(const std::string& path) {
  // The old file is closed first, so a failed open leaves this File closed.
  if (isOpen()) Close();
  const HANDLE handle = OpenExisting(path, GENERIC_READ);
  if (handle == INVALID_HANDLE_VALUE) return LastWindowsError();
  handle_ = reinterpret_cast<intptr_t>(handle);
  return {};
}

// Windows sets room aside only together with a file's size; the writes find room as they go.
void File::Preallocate(int64_t) {}

std::error_code File::Facts(PathFacts& facts) const { return FactsOf(Handle(handle_), facts); }

std::error_code File::Read(void* buffer, size_t count, size_t& got) {
  // With enough equal to count, the loop goes on until the buffer is full or the file ends.
  return ReadEnough(buffer, count, count, got);
}

std::error_code File::ReadEnough(void* buffer, size_t enough, size_t count, size_t& got) {
  got = 0;
  while (got < enough) {
    DWORD piece = 0;
    // Each call asks for all the room left, not just what is still needed: with enough 100 and
    // count 4096, a first piece of 60 is followed by a request for 4036.
    const DWORD asked = DWORD(std::min(count - got, kLargestPiece));
    if (!::ReadFile(Handle(handle_), static_cast<char*>(buffer) + got, asked, &piece, nullptr)) {
      const DWORD error = ::GetLastError();
      // A pipe whose writer has closed its end reports ERROR_BROKEN_PIPE; that is the end of
      // input, not a failure.
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) break;
      return WindowsError(error);
    }
    if (piece == 0) break;
    got += piece;
  }
  return {};
}

std::error_code File::ReadAt(int64_t offset, void* buffer, size_t count, size_t& got) const {
  got = 0;
  while (got < count) {
    OVERLAPPED at{};
    const uint64_t position = uint64_t(offset) + got;
    // The position is split into 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = DWORD(position);
    at.OffsetHigh = DWORD(position >> 32);
    DWORD piece = 0;
    const DWORD asked = DWORD(std::min(count - got, kLargestPiece));
    if (!::ReadFile(Handle(handle_), static_cast<char*>(buffer) + got, asked, &piece, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return WindowsError(error);
    }
    if (piece == 0) break;
    got += piece;
  }
  return {};
}

std::error_code File::Write(const void* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    DWORD wrote = 0;
    const DWORD asked = DWORD(std::min(count - done, kLargestPiece));
    if (!::WriteFile(Handle(handle_), static_cast<const char*>(data) + done, asked, &wrote,
                     nullptr))
      return LastWindowsError();
    done += wrote;
  }
  return {};
}

// Windows has no copy of a file's range inside the system that these callers could use; they
// read and write instead.
int64_t File::ReadThroughInSystem(int64_t) { return 0; }

std::error_code File::Close() {
  if (!isOpen()) return {};
  const HANDLE handle = Handle(handle_);
  // Cleared before CloseHandle, so that even after a failed close the destructor does not close
  // the same handle value again.
  handle_ = kClosed;
  if (!::CloseHandle(handle)) return LastWindowsError();
  return {};
}

}  // namespace imagegen::os
