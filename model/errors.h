// The three kinds of failure, kept apart so that each reaches the user for what it is:
//
//  - UserError: bad input. A setting, a file or the list is not what an image can be made
//    from; what() says what to change. ConversionError is the one for a number typed as text.
//  - FileError: the operating system failed on a file. It keeps the path and the system's
//    std::error_code; message() is the short text of the kind of failure that the user is
//    shown ("File not found", "Disk full"), what() adds the path and the system's reason.
//  - InternalError: a broken invariant, which is a bug of this program and never the user's
//    doing; what() says so. Checks that cannot fail in a correct build are assertions.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace imagegen {

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a whole signed 32-bit number; what() is the message the user sees.
class ConversionError : public UserError {
 public:
  explicit ConversionError(const std::string& text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class FileError : public std::runtime_error {
 public:
  // A system call on path failed with code: the short text comes from the code, and what()
  // ends with the system's own reason.
  FileError(std::error_code code, const std::string& path);
  // A failure that the program found itself, such as a file missing when it was needed or a
  // read that ended before the file's end: the short text as given, an optional reason for
  // what(), and the nearest system code (empty when there is none).
  FileError(const std::string& message, const std::string& path, const std::string& reason = "",
            std::error_code code = {});

  // No file at path when one was needed.
  static FileError NotFound(const std::string& path);
  // A read that ended before the end that the file had a moment before.
  static FileError ReadBeyondEnd(const std::string& path);

  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }
  std::error_code code() const { return code_; }

 private:
  std::string message_;
  std::string path_;
  std::error_code code_;
};

// The FileError for a failed POSIX call on path, from its errno.
[[noreturn]] void ThrowFileError(const std::string& path, int errorNumber);

class InternalError : public std::logic_error {
 public:
  // what(): the broken invariant, and that it is a bug to report.
  explicit InternalError(const std::string& invariant);
};

}  // namespace imagegen
