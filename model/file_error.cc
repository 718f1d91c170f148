/*
 * Turns the errno of a failed file operation into a FileError, with a short text by kind of
 * failure and the system's own reason behind it.
 */
#include "model/file_error.h"

#include <cerrno>
#include <cstring>

namespace imagegen {

namespace {

std::string Describe(const std::string& message, const std::string& path,
                     const std::string& reason) {
  std::string text = message + ": " + path;
  // Without a reason the text ends at the path, with no empty parentheses.
  if (!reason.empty()) text += " (" + reason + ")";
  return text;
}

const char* MessageFor(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case ENAMETOOLONG:
      return "File name too long";
    // The number itself is kept in errorNumber(), so the cause is not lost in this general text.
    default:
      return "File input/output error";
  }
}

}  // namespace

FileError::FileError(const std::string& message, const std::string& path, const std::string& reason,
                     int errorNumber)
    : std::runtime_error(Describe(message, path, reason)),
      message_(message),
      path_(path),
      errorNumber_(errorNumber) {}

void ThrowFileError(const std::string& path, int errorNumber) {
  // ENOSPC on a.img gives the message "Disk full" and a what() beginning "Disk full: a.img (".
  throw FileError(MessageFor(errorNumber), path, std::strerror(errorNumber), errorNumber);
}

}  // namespace imagegen
