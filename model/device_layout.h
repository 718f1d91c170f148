// The sector map of the device image, derived from the device settings and the image list.
#pragma once

#include <cstdint>

#include "model/device_settings.h"

namespace imagegen {

constexpr int32_t kSectorBytes = 512;
constexpr int32_t kMaxTotalSectors = 1 << 21;  // 1 GByte, the largest device

// Every value is a sector number or count, counted from the first byte of the device.
struct DeviceLayout {
  int32_t nandType = 0;  // 0..3: bit 0 large pages, bit 1 above the size limit of the page kind
  int32_t sizeIndex = 0;
  int32_t blockIndex = 0;
  int32_t totalSectors = 0;
  int32_t blockSectors = 0;
  int32_t blockCount = 0;
  int32_t pageSectors = 0;
  int32_t pageCount = 0;
  int32_t diskStartSector = 0;  // the volume's boot sector; also the length of the boot area
  int32_t fatStartSector = 0;
  int32_t rootStartSector = 0;  // cluster 2
  int32_t fatSectors = 0;
  int32_t rootSectors = 0;
  int32_t freeSectors = 0;      // totalSectors - nextFreeSector as of the last CountFreeSectors
  int32_t nextFreeSector = 0;   // the used-end counter: first sector not yet taken
  int64_t currentFileSize = 0;  // byte size of the file that CountSectors measured last
};

// Sectors of root directory needed for a list of fileCount entries: 16 entries a sector, and
// always room for one more entry than there are files.
int32_t RootSectorsFor(int32_t fileCount);

// Recomputes every field but currentFileSize. listedSectors is the sum of the sector counts of
// the listed files, so that nextFreeSector and freeSectors describe the whole list. Throws
// ConversionError when the forced start text is not a number; the fields up to the boot area
// length (the device figures among them) are new by then, the rest keep their values.
void RecalcLayout(const DeviceSettings& settings, int32_t fileCount, int64_t listedSectors,
                  DeviceLayout& layout);
// The same into a new layout.
DeviceLayout RecalcLayout(const DeviceSettings& settings, int32_t fileCount = 0,
                          int64_t listedSectors = 0);

// freeSectors := totalSectors - nextFreeSector.
void CountFreeSectors(DeviceLayout& layout);

}  // namespace imagegen
