/*
 * Builds the in-memory FAT, one 32-bit entry per cluster, and stores little-endian values into
 * byte buffers. ChainNext and ChainEnd share the layout's nextFreeSector as a cursor, so a file's
 * sectors must be chained in the order they are stored: three sectors take two ChainNext calls,
 * then one ChainEnd.
 */
#include "output/image_tables.h"

#include <algorithm>
#include <stdexcept>

namespace imagegen {

ImageTables::ImageTables()
    : fatTable(kFatEntries), directoryTable(size_t(kDirectoryEntries) * kDirectoryEntryBytes) {}

WriteBuffers::WriteBuffers()
    : imageBuffer(kIoSectors * kSectorBytes), spareBuffer(kIoSectors * kSpareSectorBytes) {}

void PutLong(uint8_t* buffer, size_t offset, uint32_t value) {
  buffer[offset] = uint8_t(value);
  buffer[offset + 1] = uint8_t(value >> 8);
  buffer[offset + 2] = uint8_t(value >> 16);
  buffer[offset + 3] = uint8_t(value >> 24);
}

void PutWord(uint8_t* buffer, size_t offset, uint16_t value) {
  buffer[offset] = uint8_t(value);
  buffer[offset + 1] = uint8_t(value >> 8);
}

void SetFatEntry(const DeviceLayout& layout, ImageTables& tables, int32_t sector,
                 int32_t nextSector) {
  const int32_t cluster = SectorToCluster(layout, sector);
  // The writer checks that every chain fits the device before it builds one.
  if (cluster < 0 || cluster >= kFatEntries) throw std::logic_error("cluster outside the FAT");
  // With rootStartSector 100, linking sector 100 to 101 stores 3 at index 2, since both sectors
  // are turned into clusters first.
  tables.fatTable[cluster] =
      nextSector < 0 ? kEndOfChain : uint32_t(SectorToCluster(layout, nextSector));
}

void ChainNext(DeviceLayout& layout, ImageTables& tables) {
  SetFatEntry(layout, tables, layout.nextFreeSector, layout.nextFreeSector + 1);
  ++layout.nextFreeSector;
}

void ChainEnd(DeviceLayout& layout, ImageTables& tables) {
  SetFatEntry(layout, tables, layout.nextFreeSector, -1);
  ++layout.nextFreeSector;
}

}  // namespace imagegen
