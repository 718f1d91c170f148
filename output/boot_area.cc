#include "output/boot_area.h"

#include <cstring>

#include "model/errors.h"
#include "model/integer_text.h"
#include "model/player_images.h"
#include "model/source_file.h"
#include "output/image_tables.h"

namespace imagegen {

namespace {

void WriteNandBootHeader(const DeviceSettings& settings, const DeviceLayout& layout,
                         uint8_t* buffer) {
  std::memcpy(buffer, "QENT", 4);  // magic; byte 4 keeps what the content has there
  buffer[5] = uint8_t(layout.nandType);
  buffer[6] = uint8_t(layout.blockIndex);  // log2 of sectors per erasable block
  buffer[7] = uint8_t(layout.sizeIndex);   // log2 of the device's sector count
  const int32_t accessTime = ConvertIntegerText(settings.accessTimeText);
  buffer[8] = uint8_t(accessTime >> 8);  // bus access time in ns, big-endian
  buffer[9] = uint8_t(accessTime);
}

void CopyPlayerImage(const uint8_t* image, size_t size, uint8_t* buffer) {
  std::memset(buffer, 0xFF, kSectorBufferBytes);
  std::memcpy(buffer, image, size);
}

}  // namespace

void LoadBootCode(const std::string& name, uint8_t* sectorBuffer, Hooks& hooks) {
  InputFile file;
  if (!file.Open(name)) {
    hooks.ShowMessage(std::string(kMissingBootFileMessage) + ": " + name);
    return;
  }
  const size_t got = file.Read(sectorBuffer, kSectorBufferBytes);
  std::memset(sectorBuffer + got, 0xFF, kSectorBufferBytes - got);
  file.Close();
}

void RefuseBootFileOfWrongKind(const DeviceSettings& settings) {
  if (settings.bootChoice != BootChoice::bootFile) return;
  const FileKind kind = KindOfFile(settings.bootFileName);
  if (kind == FileKind::directory)
    throw UserError("The boot code file " + settings.bootFileName +
                    " is a folder; choose the boot code file itself");
  if (kind == FileKind::other)
    throw UserError("The boot code file " + settings.bootFileName +
                    " is not a regular file (a pipe or a device); copy the boot code to a file "
                    "and choose that");
}

void PrepareBootArea(const DeviceSettings& settings, const DeviceLayout& layout,
                     uint8_t* sectorBuffer, Hooks& hooks) {
  std::memset(sectorBuffer, 0, kSectorBufferBytes);
  switch (settings.bootChoice) {
    case BootChoice::emptyBoot:
      break;
    case BootChoice::bootFile:
      LoadBootCode(settings.bootFileName, sectorBuffer, hooks);
      break;
    case BootChoice::bootRP_SPI:
      CopyPlayerImage(kSpiPlayerImage, kSpiPlayerImageSize, sectorBuffer);
      if (layout.diskStartSector != 32)
        hooks.ShowMessage(SpiStartSectorWarning(layout.diskStartSector));
      break;
    case BootChoice::bootRP_NAND:
      CopyPlayerImage(kNandPlayerImage, kNandPlayerImageSize, sectorBuffer);
      break;
  }
  if (settings.memoryKind == MemoryKind::nand) WriteNandBootHeader(settings, layout, sectorBuffer);
}

std::string SpiStartSectorWarning(int32_t diskStartSector) {
  return "rp_spi.img expects that the FAT image starts at sector 32. However, currently the FAT "
         "image starts at sector " +
         std::to_string(diskStartSector) +
         " and the generated"
         " img file will not work. If you have made modifications to the rp_spi.c and "
         "recompiled it,"
         " select \"Custom or self-compiled boot code\" option from firmware options."
         "\r\rto use the standard rp_spi.c player image, set erasable block size to 8K or less, "
         "even if your"
         " eeprom chip does not support such a block size. It does not matter since rp_spi does "
         "not write to the eeprom.";
}

}  // namespace imagegen
