// The texts of the layout display: the device figures, the free space and the volume's sector
// range, as the window shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace imagegen {

// Shown beside "Reserved area before FAT image:" whatever the boot area's real length is.
inline constexpr std::string_view kReservedBlocksText = "2 erasable blocks";

// A device figure (sectors, pages, blocks): decimal, no grouping, "-" before negatives.
std::string FigureText(int32_t value);

// "Free Space: N sectors (X.XX MB)", the MB with two decimals as MegabytesText gives them.
std::string FreeSpaceText(int32_t freeSectors, std::string_view decimalSeparator);

// "FAT filesystem image is in sectors A...B (address 0xHHHHHHHH...0xHHHHHHHH)": the volume from
// its boot sector to the start of the last sector in use.
std::string FatRangeText(int32_t diskStartSector, int32_t nextFreeSector);

// The byte address of a sector's first byte: eight upper-case hexadecimal digits of the product
// taken as an unsigned 32-bit number.
std::string SectorAddressText(int32_t sector);

// The decimal separator of the C library's current numeric locale (the user's, once the
// application has adopted the environment's locale).
std::string LocaleDecimalSeparator();

}  // namespace imagegen
