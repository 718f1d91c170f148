// The numbers of the FAT32 volume that the writer makes and the reader checks, defined once: the
// reader must find exactly what the writer puts there.
#pragma once

#include <cstdint>

#include "model/device_layout.h"

namespace imagegen {

// A FAT entry that ends a file's chain of clusters; the first two entries hold it too.
constexpr uint32_t kEndOfChain = 0xFFFFFFFF;

// The root directory: entries of 32 bytes, 16 to a sector.
constexpr int32_t kDirectoryEntryBytes = 32;
constexpr int32_t kDirectoryEntriesPerSector = kSectorBytes / kDirectoryEntryBytes;

// Attribute bits of a directory entry that make it something other than a file; a part of a
// long name has both.
constexpr uint8_t kAttributeVolumeLabel = 0x08;
constexpr uint8_t kAttributeFolder = 0x10;

}  // namespace imagegen
