// Bytes read by offset from wherever they lie: a file on disk, or one file inside an image.
// What reads songs takes this, so that it reads a song where the player will.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

// Files read one after another from one place, such as the files of an image, each by its
// number: what reads them needs to know nothing of where they lie.
class ByteSourceList {
 public:
  virtual ~ByteSourceList() = default;
  virtual int count() const = 0;
  virtual int64_t size(int k) const = 0;
  // The k-th file as a message names it.
  virtual std::string name(int k) const = 0;
  virtual std::unique_ptr<ByteSource> Open(int k) const = 0;
};

}  // namespace imagegen
