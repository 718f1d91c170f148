// Reads a written device image back and checks that it is sound before it is burned: the boot
// code and header, the volume's boot sector, FAT and root directory, each file's chain and data,
// and the spare copy beside it. The reader parses the bytes on its own and shares no table or
// code path with the writer, so that a fault of the writer cannot hide itself from the check;
// both take the device's sector map from the model's RecalcLayout, the rules' geometry.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/progress_sink.h"

namespace imagegen {

// Bytes read at any offset: an image file, or bytes in memory.
class ImageBytes {
 public:
  virtual ~ImageBytes() = default;
  virtual int64_t size() const = 0;
  // Reads up to count bytes at offset; fewer only at the end.
  virtual size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) const = 0;
};

class MemoryImageBytes : public ImageBytes {
 public:
  MemoryImageBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t size() const override { return int64_t(size_); }
  size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) const override {
    if (offset < 0 || uint64_t(offset) >= size_) return 0;
    const size_t n = std::min(count, size_ - size_t(offset));
    std::memcpy(buffer, data_ + offset, n);
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

// One file as the root directory and the FAT describe it.
struct CheckedFile {
  int position = 0;           // 1-based, in directory order
  std::string shortName;      // as made: "TRACK001.OGG", or "READM003." with no extension
  uint32_t firstCluster = 0;  // 0 for an empty file
  int64_t firstSector = 0;    // the sector of the first cluster; 0 for an empty file
  int64_t sectors = 0;
  uint32_t size = 0;        // bytes
  int64_t entryOffset = 0;  // where its directory entry lies in the image
};

// Sectors first to last, both included.
struct SectorRange {
  int64_t first = 0, last = 0;
};

// How the image file is to be read.
struct CheckOptions {
  // A chip read back whole: the sectors after the image's end may follow, erased (all 0xFF).
  bool erasedTailAllowed = false;
  // The boot content was taken out of this very image, so there is nothing to compare it with.
  bool bootContentFromImage = false;
};

struct ImageCheck {
  std::vector<CheckedFile> files;  // the directory's files, up to the first fault
  std::string fault;               // the first fault found, one sentence; empty when all holds
  int64_t faultOffset = -1;        // the byte it names, in the image or the spare copy; or -1
  int64_t imageSectors = 0;        // the image's length, once it has been found right
  bool spareCopyChecked = false;   // a spare copy was found beside the image and compared
  // What the 8.3 names were compared with: "the given files", the report's name, or empty when
  // there was nothing to compare them with.
  std::string namesComparedWith;
  std::string bootContent;  // the boot content the boot area was compared with, in words
  // A file of 528-byte sectors, as NAND programmers read chips back: 512 data bytes and 16
  // spare bytes each. Its data bytes are the image; its spare bytes are never taken as data.
  bool spareDump = false;
  int64_t erasedSectorsAfter = 0;  // sectors after the image's end, all 0xFF (a whole chip read)
  // The dump's sectors whose spare bytes are not all 0xFF, as ranges in sector order; the
  // spare copy this program writes has 0xFF in every spare byte, so it shows none.
  std::vector<SectorRange> markedSpareRanges;
  int64_t markedSpareSectors = 0;
  bool spareBytesScanned = false;  // a dump's spare bytes are scanned only when all else holds
  bool ok() const { return fault.empty(); }
};

// Checks the image's boot area and volume for the device and boot code that the settings
// describe. Throws UserError for settings that describe no image this program writes,
// ConversionError for a setting text that is not a number, FileError when the boot code file
// is missing or cannot be read.
ImageCheck CheckImageBytes(const ImageBytes& image, const DeviceSettings& settings,
                           const CheckOptions& options = {});

// Checks the image file as above; then, when sources are given, each file's 8.3 name against
// the ShortName the writer gives that file at that position, and its data against the source:
// the sources are all the image may hold, so that none given means an image without files;
// without sources, the names and their order against the report beside the image, when there
// is one; then the spare copy, when one exists beside the image. Reads
// through fixed buffers, whatever the image size, and reports its progress through the sink.
// Throws FileError when the image, a source or the spare copy cannot be read.
// A file of 528-byte sectors is checked through its data bytes, with the sectors after the
// image's end allowed when erased, and its spare bytes are scanned (no spare copy beside it)
// when it is sound. A file longer than the device, or than the whole chip read back with its
// spare bytes, is refused by its length, and reading stops at the first fault: the time and
// memory a check takes are bounded by the device, whatever the file.
ImageCheck CheckImage(const std::string& imagePath, const DeviceSettings& settings,
                      const std::optional<std::vector<std::string>>& sourcePaths,
                      ProgressSink& progress, const CheckOptions& options = {});

// The boot choice whose content the image's boot area holds: no boot code, or a built-in
// player when it holds exactly the firmware found for it (settings.firmwareFolder, else where
// the user keeps it), otherwise a boot code file. bootCode gets the bytes of a boot code file
// that gives the same boot area: its content without the 0xFF that the writer puts after a
// short file. An image without a boot area has no boot code. recognition, when given, says which
// firmware file matched, or what the boot area was compared with in vain. Throws UserError as
// CheckImageBytes does.
BootChoice FindBootChoice(const ImageBytes& image, const DeviceSettings& settings,
                          std::vector<uint8_t>& bootCode, std::string* recognition = nullptr);

}  // namespace imagegen
