// A file written front to back through a caller-owned buffer, so that the write path allocates
// nothing and the system sees few large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagegen {

class OutputFile {
 public:
  OutputFile(uint8_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  // Writes out what is buffered and closes, without reporting: when a write stops on a failure,
  // what was written before it stays on disk. Call Close() to learn of failures.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file anew, replacing an existing one. Throws FileError.
  void Create(const std::string& path);
  void Write(const void* data, size_t count);
  void Fill(uint8_t value, size_t count);
  // A run of count bytes (at most the capacity) to be filled in place, then committed.
  uint8_t* Reserve(size_t count);
  void Commit(size_t count) { used_ += count; }
  size_t capacity() const { return capacity_; }
  // Appends up to count bytes of the open file sourceFd, from its current position, by a copy
  // inside the kernel that spares the trip through this buffer. Returns the bytes copied:
  // fewer than count when the source ends early, when the system cannot copy between these
  // two files, or on a failure; the caller then goes on reading and writing, which reports
  // any failure with the right file's name.
  size_t AppendFromFile(int sourceFd, size_t count);
  // Flushes what is buffered and closes the file. Throws FileError.
  void Close();
  int64_t bytesWritten() const { return flushed_ + static_cast<int64_t>(used_); }

 private:
  void Flush();

  uint8_t* buffer_;
  size_t capacity_;
  size_t used_ = 0;
  int64_t flushed_ = 0;
  int fd_ = -1;
  bool kernelCopyFailed_ = false;  // not tried again for this file once it has failed
  std::string path_;
};

}  // namespace imagegen
