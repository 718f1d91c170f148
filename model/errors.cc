/*
 * Builds the texts and codes that the program's exceptions carry. A FileError made from a system
 * code gets its short text from MessageFor and its reason from the code itself, then passes
 * through the constructor that stores the parts and has Describe join them for what().
 * ThrowFileError leads an errno into that path; NotFound and ReadBeyondEnd bring their own text.
 */
#include "model/errors.h"

#include <cerrno>

#include "os/system_error.h"

namespace imagegen {

namespace {

std::string Describe(const std::string& message, const std::string& path,
                     const std::string& reason) {
  std::string text = message + ": " + path;
  if (!reason.empty()) text += " (" + reason + ")";
  return text;
}

// The short text the user is shown for a system's error code. Compared as portable conditions,
// so that the codes of every system map to the same few texts.
const char* MessageFor(std::error_code code) {
  if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
    return "File not found";
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
      code == std::errc::read_only_file_system || code == std::errc::is_a_directory ||
      code == std::errc::text_file_busy)
    return "File access denied";
  if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
    return "Disk full";
  if (code == std::errc::filename_too_long) return "File name too long";
#ifdef EDQUOT
  // A full quota has no portable condition of its own.
  if (code.category() == std::generic_category() && code.value() == EDQUOT) return "Disk full";
#endif
  // EIO, for example, ends here; the exact cause stays in code() and in the reason within what().
  return "File input/output error";
}

}  // namespace

ConversionError::ConversionError(const std::string& text)
    : UserError("'" + text + "' is not a valid integer value"), text_(text) {}

FileError::FileError(std::error_code code, const std::string& path)
    : FileError(MessageFor(code), path, code.message(), code) {}

FileError::FileError(const std::string& message, const std::string& path, const std::string& reason,
                     std::error_code code)
    : std::runtime_error(Describe(message, path, reason)),
      message_(message),
      path_(path),
      code_(code) {}

FileError FileError::NotFound(const std::string& path) {
  // With an empty reason what() is just "File not found: a.img", yet the code is set, so callers
  // can test it as after a failed open.
  return FileError("File not found", path, "",
                   os::SystemErrorFor(std::errc::no_such_file_or_directory));
}

FileError FileError::ReadBeyondEnd(const std::string& path) {
  // No system call failed here, so code() stays empty.
  return FileError("Read beyond end of file", path);
}

void ThrowFileError(const std::string& path, int errorNumber) {
  // The generic category matters: MessageFor tests for it before comparing with EDQUOT, so a full
  // quota under another category would miss "Disk full".
  throw FileError(std::error_code(errorNumber, std::generic_category()), path);
}

InternalError::InternalError(const std::string& invariant)
    : std::logic_error("Internal error: " + invariant +
                       ". This is a fault of Image Generator, not of the settings or files; "
                       "please report it with the steps that led here") {}

}  // namespace imagegen
