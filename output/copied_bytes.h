// What a face may want of the listed files' bytes while a write copies them, so that a check of
// the files rides on the write's own read of each (one open and one read per file) and the
// writer knows nothing of what is checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagegen {

class CopiedBytesObserver {
 public:
  virtual ~CopiedBytesObserver() = default;
  // The listed file at index (in list order) is about to be copied.
  virtual void BeginFile(int index) = 0;
  // Its next bytes, in order, as they go into the image.
  virtual void TakeBytes(const uint8_t* bytes, size_t count) = 0;
  // Its last byte came.
  virtual void EndFile() = 0;
  // Every file is copied and the outputs are still under their temporary names: what throws
  // here stops the write, and the temporary files are removed.
  virtual void BeforeOutputsAreNamed() = 0;
};

}  // namespace imagegen
