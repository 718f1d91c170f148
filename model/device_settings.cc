/*
 * Holds the selector texts for sizes, blocks and pages, and the values that the SPI player's
 * preset sets.
 */
#include "model/device_settings.h"

#include <cassert>

namespace imagegen {

namespace {

// Entry i stands for 512 << i bytes, and ParseIndex in device_options.cc matches short forms by
// that rule, so entries must keep their places; the block texts follow it too.
const char* const kSizeTexts[kSizeCount] = {
    "512 B",      "1 KB",       "2 KB",       "4 KB",      "8 KB",      "16 KB",
    "32 KB",      "64 KB",      "128 KB",     "256 KB",    "512 KB",    "1 MByte",
    "2 MBytes",   "4 MBytes",   "8 MBytes",   "16 MBytes", "32 MBytes", "64 MBytes",
    "128 MBytes", "256 MBytes", "512 MBytes", "1 GByte"};

const char* const kBlockTexts[kBlockCount] = {"512 Bytes",  "1 KByte",    "2 KBytes",   "4 KBytes",
                                              "8 KBytes",   "16 KBytes",  "32 KBytes",  "64 KBytes",
                                              "128 KBytes", "256 KBytes", "512 KBytes", "1 MBytes"};

}  // namespace

const char* SizeText(int sizeIndex) {
  assert(sizeIndex >= 0 && sizeIndex < kSizeCount);
  return kSizeTexts[sizeIndex];
}

const char* BlockText(int blockIndex) {
  assert(blockIndex >= 0 && blockIndex < kBlockCount);
  return kBlockTexts[blockIndex];
}

const char* PageText(PageKind pageKind) {
  return pageKind == PageKind::small ? "Small Page (512 B)" : "Large Page (2 K)";
}

// Sets just these four fields: index 3 is 4 KBytes (512 << 3) and index 15 is 16 MBytes. The boot
// choice is left to the caller.
void ApplySpiPlayerPreset(DeviceSettings& settings) {
  settings.memoryKind = MemoryKind::spi;
  settings.pageKind = PageKind::small;
  settings.blockIndex = 3;
  settings.sizeIndex = 15;
}

}  // namespace imagegen
