// The user's description of the device and of its boot code.
#pragma once

#include <string>

namespace imagegen {

enum class MemoryKind { nand, spi };
enum class PageKind { small, large };

// Which boot code goes at the start of the device.
enum class BootChoice {
  emptyBoot,    // no boot code: the boot content is all 0x00
  bootFile,     // custom boot code read from bootFileName
  bootRP_SPI,   // built-in standard player for SPI memory
  bootRP_NAND,  // built-in standard player for NAND flash
};

constexpr int kSizeCount = 22;   // sizeIndex 0..21: 512 B .. 1 GByte
constexpr int kBlockCount = 12;  // blockIndex 0..11: 512 Bytes .. 1 MBytes

struct DeviceSettings {
  MemoryKind memoryKind = MemoryKind::nand;
  int sizeIndex = 20;  // "512 MBytes"
  int blockIndex = 8;  // "128 KBytes"
  PageKind pageKind = PageKind::large;
  bool forceStart = false;
  std::string forcedStartText = "32";
  std::string accessTimeText = "70";
  BootChoice bootChoice = BootChoice::bootFile;
  std::string bootFileName = "myplayercode.img";
  // The folder that holds the built-in players' firmware, when the user names one for this
  // image; empty: the firmware is looked for where the user chose before (PlayerFirmware).
  std::string firmwareFolder;
};

// The selector texts, exactly as the window shows them and the build report prints them.
const char* SizeText(int sizeIndex);
const char* BlockText(int blockIndex);
const char* PageText(PageKind pageKind);

// What choosing the built-in SPI player does to the device: SPI memory, small pages,
// "16 MBytes" and "4 KBytes".
void ApplySpiPlayerPreset(DeviceSettings& settings);

}  // namespace imagegen
