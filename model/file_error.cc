#include "model/file_error.h"

#include <cerrno>

namespace imagegen {

namespace {

std::string Describe(const std::string& message, const std::string& path,
                     const std::string& reason) {
  std::string text = message + ": " + path;
  if (!reason.empty()) text += " (" + reason + ")";
  return text;
}

const char* MessageFor(std::error_code error) {
  using std::errc;
  if (error == errc::no_such_file_or_directory || error == errc::not_a_directory)
    return "File not found";
  if (error == errc::permission_denied || error == errc::operation_not_permitted ||
      error == errc::read_only_file_system || error == errc::is_a_directory ||
      error == errc::text_file_busy)
    return "File access denied";
#ifdef EDQUOT
  if (error == std::error_condition(EDQUOT, std::generic_category())) return "Disk full";
#endif
  if (error == errc::no_space_on_device || error == errc::file_too_large) return "Disk full";
  return "File input/output error";
}

}  // namespace

FileError::FileError(const std::string& message, const std::string& path, const std::string& reason)
    : std::runtime_error(Describe(message, path, reason)), message_(message), path_(path) {}

void ThrowFileError(const std::string& path, std::error_code error) {
  throw FileError(MessageFor(error), path, error.message());
}

}  // namespace imagegen
