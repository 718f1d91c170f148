// A file on disk as the Ogg libraries read it: through our own os/ file, by offset, with the
// read, seek and tell that their callbacks ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "os/file.h"

namespace imagegen::audio {

class FileSource {
 public:
  // Opens path for reading; the error, if any, is the system's.
  std::error_code Open(const std::string& path);
  int64_t size() const { return size_; }
  int64_t position() const { return position_; }

  // As fread: up to count bytes at the position, which moves past them. A failure of the
  // system is kept in error() and reads as the end.
  size_t Read(void* buffer, size_t count);
  // As fseek, with SEEK_SET, SEEK_CUR or SEEK_END: 0, or -1 for a place outside the file.
  int Seek(int64_t offset, int whence);
  // Up to count bytes at offset, leaving the position where it was.
  size_t ReadAt(int64_t offset, void* buffer, size_t count);
  std::error_code error() const { return error_; }

 private:
  os::File file_;
  int64_t size_ = 0;
  int64_t position_ = 0;
  std::error_code error_;
};

}  // namespace imagegen::audio
