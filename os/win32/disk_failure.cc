#include "os/disk.h"
#include "os/win32/windows_text.h"

namespace imagegen::os {

// The codes GetLastError() gives after ReadFile, WriteFile and MoveFileEx, as the Windows side
// reports them.
std::error_code SystemError(DiskFailure failure) {
  switch (failure) {
    case DiskFailure::full:
      return WindowsError(ERROR_DISK_FULL);
    case DiskFailure::fileTooLarge:
      return WindowsError(ERROR_FILE_TOO_LARGE);
    case DiskFailure::unreadable:
      return WindowsError(ERROR_CRC);
    case DiskFailure::accessDenied:
      break;
  }
  return WindowsError(ERROR_ACCESS_DENIED);
}

}  // namespace imagegen::os
