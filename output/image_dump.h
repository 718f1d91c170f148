// Dumps with spare areas: a NAND chip as programmers read it back, 528 bytes a sector, the
// sector's 512 data bytes followed by its 16 spare bytes, the form of the spare copy too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/device_settings.h"
#include "output/image_check.h"

namespace imagegen {

constexpr int64_t kDumpSectorBytes = 528;
constexpr int64_t kDumpSpareBytes = 16;

// The data bytes of a dump, read as the image they hold; the spare bytes are left out.
class SpareDumpBytes : public ImageBytes {
 public:
  explicit SpareDumpBytes(const ImageBytes& dump);

  int64_t size() const override { return dump_.size() / kDumpSectorBytes * 512; }
  size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) const override;

 private:
  const ImageBytes& dump_;
  mutable std::vector<uint8_t> records_;  // whole sectors with their spare bytes, read at once
};

// How a file holds an image: the plain image, or a dump of 528-byte sectors.
enum class ImageForm { plain, spareDump, either };

// The form by the file's length and where the volume's boot sector lies for these settings:
// a dump when its length is a whole number of 528-byte sectors and the boot sector is where
// that form puts it and not where the plain one does. Either, when both forms put it at the
// same place (a volume at sector 0) and the length suits both.
ImageForm FindImageForm(const ImageBytes& file, const DeviceSettings& settings);

// The sectors of a dump whose spare bytes are not all 0xFF, into the check's ranges and count.
void FindMarkedSpareAreas(const ImageBytes& dump, ImageCheck& result, Hooks& hooks);

// An image file as the check and the extraction read it: its bytes, seen through the data bytes
// of its sectors when it is a dump.
class ImageFileView {
 public:
  ImageFileView(const ImageBytes& file, ImageForm form);
  const ImageBytes& image() const { return dump_ ? *dump_ : file_; }
  bool spareDump() const { return dump_ != nullptr; }

 private:
  const ImageBytes& file_;
  std::unique_ptr<SpareDumpBytes> dump_;
};

}  // namespace imagegen
