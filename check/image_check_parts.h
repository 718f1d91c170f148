// What the parts of the image check share: the device's sector map as the settings fix it,
// the first fault found, and the wording of places and values in fault sentences.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "check/image_check.h"
#include "model/device_layout.h"
#include "model/device_settings.h"

namespace imagegen::checking {

// The sector as a 64-bit count, so that sector numbers multiplied by it never overflow.
constexpr int64_t kSector = kSectorBytes;

inline std::string Dec(int64_t value) { return std::to_string(value); }

inline std::string Hex(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// "byte 262668 (sector 513)": where a fault lies in the image.
inline std::string At(int64_t offset) {
  return "byte " + Dec(offset) + " (sector " + Dec(offset / kSector) + ")";
}

// A little-endian number of 1 to 4 bytes.
inline uint32_t Little(const uint8_t* bytes, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The sector map of the volume for the device, as far as the settings fix it; the root
// directory's length comes from its chain in the FAT.
struct Geometry {
  int64_t totalSectors, diskStartSector, fatStartSector, fatSectors, rootStartSector;
  int nandType, sizeIndex, blockIndex;
  int64_t fatEntries() const { return fatSectors * 128; }
  // The highest cluster that both the FAT and the device still hold.
  int64_t lastCluster() const {
    return std::min(fatEntries() - 1, totalSectors - 1 - rootStartSector + 2);
  }
  int64_t SectorOf(int64_t cluster) const { return rootStartSector + cluster - 2; }
  int64_t FatEntryOffset(int64_t cluster) const { return fatStartSector * kSector + 4 * cluster; }
};

// Throws UserError for settings that describe no image this program writes.
Geometry GeometryFor(const DeviceSettings& settings);

// Keeps the first fault of the check; every step stops at a fault and says so with false.
class FaultRecorder {
 public:
  FaultRecorder(const ImageBytes& image, ImageCheck& result) : image_(image), result_(result) {}

  bool Fail(int64_t offset, const std::string& sentence) {
    result_.fault = sentence;
    result_.faultOffset = offset;
    return false;
  }

  // Reads count bytes at offset, or fails naming the region that the image ends in.
  bool Read(int64_t offset, uint8_t* buffer, size_t count, const std::string& region) {
    if (image_.ReadAt(offset, buffer, count) == count) return true;
    return Fail(image_.size(), "The image ends at byte " + Dec(image_.size()) + ", inside " +
                                   region + " (sector " + Dec(offset / kSector) +
                                   "); it was cut short or written for another device");
  }

 private:
  const ImageBytes& image_;
  ImageCheck& result_;
};

// The boot area and the volume's boot sector, each against what the settings fix.
bool CheckBootSector(FaultRecorder& faults, const Geometry& g);
bool CheckBootHeader(FaultRecorder& faults, const Geometry& g, const DeviceSettings& settings);
bool CheckBootContent(FaultRecorder& faults, const Geometry& g, const DeviceSettings& settings);
bool CheckBootAreaFill(FaultRecorder& faults, const Geometry& g);
// The boot content that the settings name, in words: "no boot code", "the boot code file X".
std::string BootContentName(const DeviceSettings& settings);

}  // namespace imagegen::checking
