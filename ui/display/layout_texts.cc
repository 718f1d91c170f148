/*
 * Formats layout numbers as the window's texts, and supplies the decimal separator for the
 * megabyte figure.
 */
#include "ui/display/layout_texts.h"

#include <clocale>
#include <cstdio>

#include "model/megabytes_text.h"

namespace imagegen {

std::string FigureText(int32_t value) { return std::to_string(value); }

std::string FreeSpaceText(int32_t freeSectors, std::string_view decimalSeparator) {
  return "Free Space: " + std::to_string(freeSectors) + " sectors (" +
         MegabytesText(freeSectors, 2, decimalSeparator) + " MB)";
}

std::string SectorAddressText(int32_t sector) {
  // Sector 32 gives 00004000; sector 8388608 lies 2^32 bytes in and gives 00000000.
  const uint32_t address = static_cast<uint32_t>(sector) * 512u;  // wraps modulo 2^32
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(address));
  return digits;
}

std::string FatRangeText(int32_t diskStartSector, int32_t nextFreeSector) {
  // Widened to 64 bits so that subtracting 1 from the lowest int32_t cannot overflow; a next free
  // sector of 1000 gives 999.
  const int32_t lastUsedSector = static_cast<int32_t>(int64_t{nextFreeSector} - 1);
  return "FAT filesystem image is in sectors " + std::to_string(diskStartSector) + "..." +
         std::to_string(lastUsedSector) + " (address 0x" + SectorAddressText(diskStartSector) +
         "...0x" + SectorAddressText(lastUsedSector) + ")";
}

std::string LocaleDecimalSeparator() {
  const std::lconv* conventions = std::localeconv();
  if (conventions == nullptr || conventions->decimal_point == nullptr ||
      conventions->decimal_point[0] == '\0') {
    return ".";
  }
  // Returned as a string copy, because later localeconv or setlocale calls may overwrite what the
  // pointer refers to.
  return conventions->decimal_point;
}

}  // namespace imagegen
