// The devices that the image reader's fuzz target reads images for: small enough that a
// whole image fits an input, and between them every region the reader knows.
#pragma once

#include "model/device_settings.h"

namespace imagegen::fuzz {

constexpr int kDeviceCount = 4;

inline DeviceSettings FuzzDevice(int which) {
  DeviceSettings s;
  s.bootChoice = BootChoice::emptyBoot;
  s.blockIndex = 0;
  switch (which % kDeviceCount) {
    case 0:  // SPI, 64 KB, the volume at sector 0: no boot area
      s.memoryKind = MemoryKind::spi;
      s.pageKind = PageKind::small;
      s.sizeIndex = 7;
      s.forceStart = true;
      s.forcedStartText = "0";
      break;
    case 1:  // NAND, 64 KB, a boot area of one sector holding the NandBootHeader
      s.sizeIndex = 7;
      s.forceStart = true;
      s.forcedStartText = "1";
      s.accessTimeText = "300";
      break;
    case 2:  // SPI, 128 KB, the usual boot area of 32 sectors
      s.memoryKind = MemoryKind::spi;
      s.pageKind = PageKind::small;
      s.sizeIndex = 8;
      s.blockIndex = 4;
      break;
    default:  // NAND, 256 KB, 16 KB blocks: a boot area of 64 sectors, the last 32 erased
      s.sizeIndex = 9;
      s.blockIndex = 5;
      break;
  }
  return s;
}

}  // namespace imagegen::fuzz
