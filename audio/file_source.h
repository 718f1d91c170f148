// Bytes as the Ogg libraries read them: from a file on disk through our own os/ file, or from
// any other source by offset (a file inside an image), with the read, seek and tell that their
// callbacks ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "model/byte_source.h"
#include "os/file.h"

namespace imagegen::audio {

// The bytes of one song, read by offset.
using ByteSource = imagegen::ByteSource;

// A file on disk.
class FileSource : public ByteSource {
 public:
  // Closed through the disk it was opened on.
  ~FileSource() override;
  // Opens path for reading, on the disk in use; the error, if any, is the system's.
  std::error_code Open(const std::string& path);
  int64_t size() const override { return size_; }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override;
  std::error_code error() const override { return error_; }

 private:
  os::File file_;
  int64_t size_ = 0;
  std::error_code error_;
};

// A source read front to back, as the libraries' callbacks do: fread, fseek and ftell.
class SourceCursor {
 public:
  explicit SourceCursor(ByteSource& source) : source_(source) {}
  size_t Read(void* buffer, size_t count);
  // With SEEK_SET, SEEK_CUR or SEEK_END: 0, or -1 for a place before the start.
  int Seek(int64_t offset, int whence);
  int64_t position() const { return position_; }
  ByteSource& source() { return source_; }

 private:
  ByteSource& source_;
  int64_t position_ = 0;
};

// The read, seek and tell callbacks of vorbisfile over a SourceCursor, their datasource. Offset
// is the library's own 64-bit type, so that the function types are its own.
inline size_t CursorRead(void* buffer, size_t size, size_t count, void* cursor) {
  if (size == 0) return 0;
  return static_cast<SourceCursor*>(cursor)->Read(buffer, size * count) / size;
}
template <typename Offset>
int CursorSeek(void* cursor, Offset offset, int whence) {
  return static_cast<SourceCursor*>(cursor)->Seek(int64_t(offset), whence);
}
inline long CursorTell(void* cursor) {
  return long(static_cast<SourceCursor*>(cursor)->position());
}

}  // namespace imagegen::audio
