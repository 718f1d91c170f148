#include "model/device_layout.h"

#include <algorithm>
#include <cassert>

#include "model/integer_text.h"

namespace imagegen {

namespace {

// Sector numbers are 32-bit signed on the device; a forced start near the top of that range
// would carry the later regions past it, so they stop at the limit instead of wrapping round.
int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t NandTypeFor(int32_t pageSectors, int32_t sizeIndex) {
  const bool largePages = pageSectors == 4;
  const bool aboveLimit = sizeIndex > (largePages ? 18 : 16);  // 128 MBytes / 32 MBytes
  return (aboveLimit ? 2 : 0) | (largePages ? 1 : 0);
}

}  // namespace

int32_t RootSectorsFor(int32_t fileCount) { return fileCount / 16 + 1; }

void RecalcLayout(const DeviceSettings& settings, int32_t fileCount, int64_t listedSectors,
                  DeviceLayout& layout) {
  assert(settings.sizeIndex >= 0 && settings.sizeIndex < kSizeCount);
  assert(settings.blockIndex >= 0 && settings.blockIndex < kBlockCount);
  layout.sizeIndex = settings.sizeIndex;
  layout.blockIndex = settings.blockIndex;
  layout.totalSectors = 1 << settings.sizeIndex;
  layout.blockSectors = 1 << settings.blockIndex;
  layout.pageSectors = settings.pageKind == PageKind::small ? 1 : 4;
  layout.pageCount = layout.totalSectors / layout.pageSectors;
  layout.blockCount = layout.totalSectors / layout.blockSectors;

  // The boot area is two erasable blocks, and never shorter than 16 KB.
  layout.diskStartSector = std::max(2 * layout.blockSectors, 32);
  if (settings.forceStart) layout.diskStartSector = ConvertIntegerText(settings.forcedStartText);

  layout.fatStartSector = Clamp32(int64_t{layout.diskStartSector} + 1);
  layout.fatSectors = (layout.totalSectors + 127) / 128;  // one 32-bit entry per device sector
  layout.rootStartSector = Clamp32(int64_t{layout.fatStartSector} + layout.fatSectors);
  layout.rootSectors = RootSectorsFor(fileCount);
  layout.nextFreeSector =
      Clamp32(int64_t{layout.rootStartSector} + layout.rootSectors + listedSectors);
  CountFreeSectors(layout);
  layout.nandType = NandTypeFor(layout.pageSectors, layout.sizeIndex);
}

DeviceLayout RecalcLayout(const DeviceSettings& settings, int32_t fileCount,
                          int64_t listedSectors) {
  DeviceLayout layout;
  RecalcLayout(settings, fileCount, listedSectors, layout);
  return layout;
}

void CountFreeSectors(DeviceLayout& layout) {
  layout.freeSectors = Clamp32(int64_t{layout.totalSectors} - layout.nextFreeSector);
}

}  // namespace imagegen
