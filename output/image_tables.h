// The tables a plan builds (the FAT and the root directory) and the buffers a write goes out
// through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/device_layout.h"
#include "model/fat_format.h"
#include "model/image_files.h"
#include "output/system_pages.h"

namespace imagegen {

constexpr int32_t kFatEntries = kMaxTotalSectors;  // one per sector of the largest device
constexpr int32_t kDirectoryEntries = 10001;
// The image goes out through a buffer of this many sectors, and its spare copy through one of as
// many sectors with their spare bytes.
constexpr size_t kIoSectors = 2048;

// On system pages: a table takes memory only as far as a plan uses it, and starts all zero.
struct ImageTables {
  ImageTables();

  SystemPagesVector<uint32_t> fatTable;       // by cluster: 0 free, next cluster, or end mark
  SystemPagesVector<uint8_t> directoryTable;  // entry i describes file i + 1 of the list

  uint8_t* directoryEntry(int index) {
    return &directoryTable[size_t(index) * kDirectoryEntryBytes];
  }
};

// The buffers one write composes the image and its spare copy in, made once for the write, so
// that copying its files allocates nothing per file.
struct WriteBuffers {
  WriteBuffers();

  SystemPagesVector<uint8_t> imageBuffer;  // kIoSectors sectors of the image as it is composed
  SystemPagesVector<uint8_t> spareBuffer;  // kIoSectors sectors of 528 bytes of the spare copy
};

// Little-endian stores into a byte buffer.
void PutLong(uint8_t* buffer, size_t offset, uint32_t value);
void PutWord(uint8_t* buffer, size_t offset, uint16_t value);

// Cluster c is sector rootStartSector + c - 2: one sector per cluster, cluster 2 the root.
inline int32_t SectorToCluster(const DeviceLayout& layout, int32_t sector) {
  return sector - layout.rootStartSector + 2;
}

// Links the cluster of sector to the cluster of nextSector, or ends the chain there when
// nextSector is negative.
void SetFatEntry(const DeviceLayout& layout, ImageTables& tables, int32_t sector,
                 int32_t nextSector);
// Chain the cluster at nextFreeSector to the following one, or end the chain there; either
// way nextFreeSector moves on by one.
void ChainNext(DeviceLayout& layout, ImageTables& tables);
void ChainEnd(DeviceLayout& layout, ImageTables& tables);

}  // namespace imagegen
