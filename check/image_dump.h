// Dumps with spare areas: a NAND chip as programmers read it back, 528 bytes a sector, the
// sector's 512 data bytes followed by its 16 spare bytes, the form of the spare copy too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/image_check.h"
#include "model/device_settings.h"
#include "model/image_files.h"

namespace imagegen {

constexpr int64_t kDumpSectorBytes = kSpareSectorBytes;
constexpr int64_t kDumpSpareBytes = kSpareBytes;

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

// The form by where the volume's boot sector lies for these settings: a dump when it is where
// that form puts it and not where the plain one does, whatever the length (a dump cut short
// inside a sector is still a dump); either, when both forms put it at the same place (a volume
// at sector 0). Without a boot sector at either place, by the length: a dump when it is a whole
// number of 528-byte sectors and not of 512-byte ones.
ImageForm FindImageForm(const ImageBytes& file, const DeviceSettings& settings);

// Whether a file of this length can belong to the device: a plain image no longer than the
// device, a dump no longer than the whole chip read back with its spare bytes. Narrows either
// to a dump when only that form fits. Otherwise records the fault and says false.
bool FitsDevice(int64_t fileBytes, const DeviceSettings& settings, ImageForm& form,
                ImageCheck& result);

// A dump whose length is not a whole number of 528-byte sectors was cut short inside its last
// one: unless the check found a fault before the cut, the cut becomes the fault.
void NoteCutInsideSector(int64_t dumpBytes, ImageCheck& result);

// The sectors of a dump whose spare bytes are not all 0xFF, into the check's ranges and count.
void FindMarkedSpareAreas(const ImageBytes& dump, ImageCheck& result, ProgressSink& progress);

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
