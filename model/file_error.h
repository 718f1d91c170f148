// Failures of the operating system's file operations, as the user is told of them.
#pragma once

#include <stdexcept>
#include <string>

namespace imagegen {

// A file that could not be created, opened, read, written or closed. message() is the short
// text of the kind of failure ("File not found", "File access denied", "Disk full",
// "Read beyond end of file"); what() adds the path and the system's own reason.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, const std::string& path, const std::string& reason = "",
            int errorNumber = 0);

  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }
  // The system's error number behind the failure, or 0 when the program found it itself.
  int errorNumber() const { return errorNumber_; }

 private:
  std::string message_;
  std::string path_;
  int errorNumber_ = 0;
};

// The FileError for a failed system call on path, from errno.
[[noreturn]] void ThrowFileError(const std::string& path, int errorNumber);

// Bad input that the user can mend: a refusal with a plain message, not a disk failure.
class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace imagegen
