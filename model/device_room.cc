/*
 * Counts files into the free sectors one at a time, and finds the smallest device by trying each
 * nominal size, from the lowest index up, with an empty list.
 */
#include "model/device_room.h"

#include "model/errors.h"
#include "model/image_list.h"
#include "model/source_file.h"

namespace imagegen {

bool FitsAfter(const DeviceLayout& layout, int listed, const std::vector<int64_t>& sizes,
               int64_t& freeSectors) {
  freeSectors = layout.freeSectors;
  int count = listed;
  for (const int64_t bytes : sizes) {
    // The root directory grows only when the count reaches a multiple of 16: going from 15 files
    // to 16 adds one sector.
    const int64_t needed =
        SectorCountForBytes(bytes) + RootSectorsFor(count + 1) - RootSectorsFor(count);
    if (needed > freeSectors || count >= kMaxImageFiles) return false;
    freeSectors -= needed;
    ++count;
  }
  return true;
}

int SmallestSizeHolding(DeviceSettings settings, const std::vector<int64_t>& sizes) {
  for (int size = 0; size < kSizeCount; ++size) {
    settings.sizeIndex = size;
    const DeviceLayout layout = RecalcLayout(settings);
    int64_t freeSectors = 0;
    if (layout.freeSectors >= 0 && FitsAfter(layout, 0, sizes, freeSectors)) return size;
  }
  return -1;
}

}  // namespace imagegen
