// The labels of the build report's lines: the writer puts each before its value, and the reader
// finds the device settings of an image by them. One set of names, so both read the same text.
#pragma once

namespace imagegen::report {

inline constexpr char kStarting[] = "Starting KT5428 Image Creation at ";
inline constexpr char kCreating[] = "Creating image ";
inline constexpr char kNominalSize[] = "Nominal Size: ";
inline constexpr char kErasableBlockSize[] = "Erasable Block Size: ";
inline constexpr char kPageSize[] = "Page Size: ";
inline constexpr char kAccessTime[] = "Bus access time (ns): ";
inline constexpr char kFirmware[] = "Firmware: ";  // only for a boot code file
inline constexpr char kNandType[] = "Nand type: ";
inline constexpr char kDiskStartSector[] = "Disk Start Sector: ";
inline constexpr char kFatStartSector[] = "FAT Start Sector: ";
inline constexpr char kFatSectors[] = "FAT Sectors: ";
inline constexpr char kRootStartSector[] = "Root Start Sector: ";
inline constexpr char kRootSectors[] = "Root Sectors: ";
inline constexpr char kDataStartSector[] = "Data Start Sector: ";
inline constexpr char kFiles[] = "Files:";
inline constexpr char kFinished[] = "Creation finished at ";

}  // namespace imagegen::report
