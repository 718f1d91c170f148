/*
 * Builds the 16,384 bytes of boot content in a buffer the caller owns. RefuseBootFileOfWrongKind
 * is a check to run before PrepareBootArea, which opens the custom file. PrepareBootArea clears
 * the buffer, lets the boot choice fill it, and finally lays the NAND header over the start.
 * Problems the write can live with go into notices, while the others are thrown.
 */
#include "output/boot_area.h"

#include <cstring>

#include "model/errors.h"
#include "model/integer_text.h"
#include "model/source_file.h"

namespace imagegen {

namespace {

// Overwrites bytes 0 to 3 and 5 to 9 only, so it has to run after the boot code is in the buffer.
// A bad access time throws from the conversion, when bytes 0 to 7 are already changed.
void WriteNandBootHeader(const DeviceSettings& settings, const DeviceLayout& layout,
                         uint8_t* buffer) {
  std::memcpy(buffer, "QENT", 4);  // magic; byte 4 keeps what the content has there
  buffer[5] = uint8_t(layout.nandType);
  buffer[6] = uint8_t(layout.blockIndex);  // log2 of sectors per erasable block
  buffer[7] = uint8_t(layout.sizeIndex);   // log2 of the device's sector count
  const int32_t accessTime = ConvertIntegerText(settings.accessTimeText);
  // High byte first: an access time of 300 is 0x012C, stored as 1 and then 44.
  buffer[8] = uint8_t(accessTime >> 8);  // bus access time in ns, big-endian
  buffer[9] = uint8_t(accessTime);
}

// A missing firmware, or one for another player, is a caller's mistake and not the user's, hence
// InternalError.
void CopyPlayerFirmware(BootChoice choice, const PlayerFirmware* firmware, uint8_t* buffer) {
  if (!firmware || firmware->kind->choice != choice)
    throw InternalError("a built-in player is written with its own firmware, found when planned");
  // Filling everything first leaves 0xFF behind a firmware shorter than the boot content.
  std::memset(buffer, 0xFF, kBootContentBytes);
  std::memcpy(buffer, firmware->bytes.data(), firmware->bytes.size());
}

// Reads at most the first 16,384 bytes of the named file into the buffer and fills the rest
// with 0xFF; notes "Can't find boot code image file: " and the name when there is no such file.
void LoadBootCode(const std::string& name, uint8_t* content, std::vector<WriteNotice>& notices) {
  InputFile file;
  if (!file.Open(name)) {
    // The buffer is left as the caller prepared it, so without the file the content stays all
    // zero, not 0xFF.
    notices.push_back(
        {WriteNotice::Kind::missingBootFile, std::string(kMissingBootFileMessage) + ": " + name});
    return;
  }
  const size_t got = file.Read(content, kBootContentBytes);
  // Read returns how many bytes came: a file of 10,000 bytes leaves 6,384 to fill, and an empty
  // file leaves all 16,384.
  std::memset(content + got, 0xFF, kBootContentBytes - got);
  file.Close();
}

}  // namespace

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
                     const PlayerFirmware* firmware, uint8_t* content,
                     std::vector<WriteNotice>& notices) {
  // These zeros are the final content for emptyBoot and for a missing boot file; the other choices
  // overwrite every byte.
  std::memset(content, 0, kBootContentBytes);
  switch (settings.bootChoice) {
    case BootChoice::emptyBoot:
      break;
    case BootChoice::bootFile:
      LoadBootCode(settings.bootFileName, content, notices);
      break;
    case BootChoice::bootRP_SPI:
      CopyPlayerFirmware(settings.bootChoice, firmware, content);
      // Sector 32 is byte 32 * 512 = 16,384, directly after the boot content.
      if (layout.diskStartSector != 32)
        notices.push_back(
            {WriteNotice::Kind::spiStartSector, SpiStartSectorWarning(layout.diskStartSector)});
      break;
    case BootChoice::bootRP_NAND:
      CopyPlayerFirmware(settings.bootChoice, firmware, content);
      break;
  }
  // Depends on the memory kind and not on the boot choice, so even empty boot content gets a
  // header on NAND.
  if (settings.memoryKind == MemoryKind::nand) WriteNandBootHeader(settings, layout, content);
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
