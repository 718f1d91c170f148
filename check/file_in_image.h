// One file of an image, read where its sectors lie, as the player reads it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "check/image_check.h"
#include "check/image_dump.h"
#include "model/byte_source.h"
#include "model/device_layout.h"

namespace imagegen {

class FileInImage : public ByteSource {
 public:
  // image is the image's own bytes (ImageFileView::image()), file as the check found it.
  FileInImage(const ImageBytes& image, const CheckedFile& file)
      : image_(image), start_(file.firstSector * kSectorBytes), size_(file.size) {}
  int64_t size() const override { return size_; }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset < 0 || offset >= size_) return 0;
    const size_t wanted = size_t(std::min<int64_t>(int64_t(count), size_ - offset));
    return image_.ReadAt(start_ + offset, static_cast<uint8_t*>(buffer), wanted);
  }

 private:
  const ImageBytes& image_;
  int64_t start_, size_;
};

}  // namespace imagegen
