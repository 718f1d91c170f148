#include "os/system_error.h"

#include "os/win32/windows_text.h"

namespace imagegen::os {

// The Windows code that a Windows call gives in each case, so that the reason reads as the
// system's own; each compares equal to its condition again (WindowsError).
std::error_code SystemErrorFor(std::errc condition) {
  switch (condition) {
    case std::errc::no_such_file_or_directory:
      return WindowsError(ERROR_FILE_NOT_FOUND);
    case std::errc::not_a_directory:
      return WindowsError(ERROR_DIRECTORY);
    case std::errc::file_exists:
      return WindowsError(ERROR_FILE_EXISTS);
    case std::errc::permission_denied:
      return WindowsError(ERROR_ACCESS_DENIED);
    case std::errc::no_space_on_device:
      return WindowsError(ERROR_DISK_FULL);
    case std::errc::file_too_large:
      return WindowsError(ERROR_FILE_TOO_LARGE);
    case std::errc::filename_too_long:
      return WindowsError(ERROR_FILENAME_EXCED_RANGE);
    case std::errc::invalid_argument:
      return WindowsError(ERROR_INVALID_PARAMETER);
    case std::errc::no_such_device:
      return WindowsError(ERROR_NOT_READY);
    default:
      // A condition without a Windows code of its own keeps the portable text.
      return std::make_error_code(condition);
  }
}

}  // namespace imagegen::os
