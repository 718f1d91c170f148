// Bytes read by offset from wherever they lie: a file on disk, or one file inside an image.
// What reads songs takes this, so that it reads a song where the player will.
#pragma once

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace imagegen {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t size() const = 0;
  // Up to count bytes at offset; fewer only at the end. A failure of the system is kept in
  // error() and reads as the end.
  virtual size_t ReadAt(int64_t offset, void* buffer, size_t count) = 0;
  virtual std::error_code error() const { return {}; }
};

}  // namespace imagegen
