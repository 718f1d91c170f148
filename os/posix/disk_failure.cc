#include <cerrno>

#include "os/disk.h"

namespace imagegen::os {

// The codes read() and write() leave in errno, as the POSIX side reports them.
std::error_code SystemError(DiskFailure failure) {
  switch (failure) {
    case DiskFailure::full:
      return std::error_code(ENOSPC, std::generic_category());
    case DiskFailure::fileTooLarge:
      return std::error_code(EFBIG, std::generic_category());
    case DiskFailure::unreadable:
      return std::error_code(EIO, std::generic_category());
    case DiskFailure::accessDenied:
      break;
  }
  return std::error_code(EACCES, std::generic_category());
}

}  // namespace imagegen::os
