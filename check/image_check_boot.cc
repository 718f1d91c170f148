/*
 * Compares the start of an image, byte for byte, with what the settings call for, and works
 * backwards from those bytes to the boot choice that gives them. The four checks take a
 * FaultRecorder and a Geometry and return at the first difference, each with a sentence that names
 * the byte, the value found and the value due. The NAND header and the boot content share the
 * first ten bytes, so CheckBootHeader and CheckBootContent divide them between them and neither is
 * enough alone. FindBootChoice records no faults: it tries the known contents in turn, under the
 * same rule for the header bytes, and falls back to a boot code file.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "check/image_check_files.h"
#include "check/image_check_parts.h"
#include "model/errors.h"
#include "model/image_files.h"
#include "model/integer_text.h"
#include "model/path_text.h"
#include "model/player_firmware.h"
#include "model/source_file.h"
#include "os/system_error.h"

namespace imagegen::checking {

// The NandBootHeader at the start of a NAND device tells the chip how to address it.
bool CheckBootHeader(FaultRecorder& faults, const Geometry& g, const DeviceSettings& settings) {
  // With diskStartSector 0 the volume begins at the first byte, so there is no boot area that
  // could hold a header.
  if (settings.memoryKind != MemoryKind::nand || g.diskStartSector == 0) return true;
  uint8_t header[10];
  // Byte 4 is read along with the rest but not judged here: it belongs to the boot content, and
  // CheckBootContent compares it.
  if (!faults.Read(0, header, sizeof header, "the boot area")) return false;
  for (int i = 0; i < 4; ++i) {
    if (header[i] != uint8_t("QENT"[i]))
      return faults.Fail(i, "The boot header's magic holds " + Hex(header[i], 2) + " at " + At(i) +
                                " where \"QENT\" has " + Hex(uint8_t("QENT"[i]), 2));
  }
  // Each value is stored in one byte, so only the low 8 bits of the geometry's number can be
  // compared: 0x102 would be expected as 2.
  const struct {
    const char* name;
    int offset;
    int expected;
  } fields[] = {{"NAND type", 5, g.nandType & 0xFF},
                {"erasable block size index", 6, g.blockIndex & 0xFF},
                {"device size index", 7, g.sizeIndex & 0xFF}};
  for (const auto& f : fields) {
    if (header[f.offset] != f.expected)
      return faults.Fail(f.offset, std::string("The boot header's ") + f.name + " at " +
                                       At(f.offset) + " is " + Dec(header[f.offset]) +
                                       "; with these device options it must be " + Dec(f.expected));
  }
  // The header has two bytes for the time, so the setting is cut to 16 bits before the comparison:
  // 70000 is expected as 4464. Stored bytes 0x01 0x2C read as 300.
  const int accessTime = ConvertIntegerText(settings.accessTimeText) & 0xFFFF;
  const int stored = header[8] << 8 | header[9];  // big-endian, unlike the rest of the image
  if (stored != accessTime)
    return faults.Fail(8, "The boot header's bus access time at " + At(8) + " is " + Dec(stored) +
                              " ns; with the access time " + settings.accessTimeText +
                              " it must be " + Dec(accessTime) + " ns, stored big-endian");
  return true;
}

// Decides in the same order as ExpectedBootContent: firmware first, then no boot code, then the
// file. The two must stay in step, or a fault sentence would name a source other than the one
// compared.
std::string BootContentName(const DeviceSettings& settings) {
  if (const std::optional<PlayerFirmware> firmware = FirmwareForWrite(settings))
    return std::string(firmware->kind->title) + ", firmware " + firmware->Traced();
  if (settings.bootChoice == BootChoice::emptyBoot) return "no boot code";
  return "the boot code file " + PrintablePath(settings.bootFileName);
}

namespace {

// Fills all kBootContentBytes, so a buffer can be used again for another firmware without
// leftovers of the last one. The firmware's bytes must fit in that length, since the copy takes
// its size from them.
void PlayerBootContent(const PlayerFirmware& firmware, uint8_t* content) {
  std::memset(content, 0xFF, kBootContentBytes);
  std::memcpy(content, firmware.bytes.data(), firmware.bytes.size());
}

// The boot content that the boot option names, before the NandBootHeader. A boot code file
// or a player's firmware that is not there is an error: an image checked against nothing would
// pass for any boot code.
void ExpectedBootContent(const DeviceSettings& settings, uint8_t* content) {
  // The zeros are the whole answer for emptyBoot, which returns without writing more; the other
  // choices overwrite every byte.
  std::memset(content, 0, kBootContentBytes);
  if (const std::optional<PlayerFirmware> firmware = FirmwareForWrite(settings))
    return PlayerBootContent(*firmware, content);
  if (settings.bootChoice == BootChoice::emptyBoot) return;
  const std::string& name = settings.bootFileName;
  if (!FileExists(name))
    throw FileError(kMissingBootFileMessage, name,
                    "give --boot with the boot code the image was written with, or --boot empty "
                    "for an image without boot code",
                    os::SystemErrorFor(std::errc::no_such_file_or_directory));
  const FileBytes file(name);
  // A longer file counts only with its first kBootContentBytes. After a shorter one the rest is
  // 0xFF, so a file of 1000 bytes leaves 0xFF from byte 1000 on.
  const size_t got = file.ReadAt(0, content, kBootContentBytes);
  std::memset(content + got, 0xFF, kBootContentBytes - got);
}

}  // namespace

// The first sectors of the boot area, up to 32, hold the boot content; for NAND the header
// lies over its bytes 0 to 3 and 5 to 9.
bool CheckBootContent(FaultRecorder& faults, const Geometry& g, const DeviceSettings& settings) {
  // A volume that starts at sector 8 leaves 4096 bytes to compare, one at sector 256 the full
  // 16384; what lies beyond is CheckBootAreaFill's part.
  const size_t bytes = size_t(std::min<int64_t>(g.diskStartSector, 32) * kSector);
  // Leaving before ExpectedBootContent means that a device without a boot area needs no boot code
  // file or firmware to be present.
  if (bytes == 0) return true;
  uint8_t expected[kBootContentBytes], found[kBootContentBytes];
  ExpectedBootContent(settings, expected);
  const std::string source = BootContentName(settings);
  if (!faults.Read(0, found, bytes, "the boot area")) return false;
  const bool header = settings.memoryKind == MemoryKind::nand;
  for (size_t i = 0; i < bytes; ++i) {
    // On NAND the bytes 0 to 3 and 5 to 9 are passed over because the header has replaced the boot
    // code there. Byte 4 lies in the gap between and must still match.
    if (found[i] == expected[i] || (header && i < 10 && i != 4)) continue;
    return faults.Fail(int64_t(i), "The boot area holds " + Hex(found[i], 2) + " at " +
                                       At(int64_t(i)) + ", where " + source + " puts " +
                                       Hex(expected[i], 2) +
                                       "; give the boot code the image was written with");
  }
  return true;
}

// Boot area sectors beyond the 32 of boot content are erased flash: every byte 0xFF.
bool CheckBootAreaFill(FaultRecorder& faults, const Geometry& g) {
  uint8_t buffer[64 * kSector];
  // Starts after the 32 sectors of content, so a boot area of 32 sectors or fewer never enters the
  // loop. With the volume at sector 256 there are 114688 bytes to read: three full buffers of
  // 32768 and a last one of 16384.
  for (int64_t offset = 32 * kSector; offset < g.diskStartSector * kSector;) {
    const size_t count =
        size_t(std::min<int64_t>(sizeof buffer, g.diskStartSector * kSector - offset));
    if (!faults.Read(offset, buffer, count, "the boot area")) return false;
    for (size_t i = 0; i < count; ++i) {
      if (buffer[i] != 0xFF)
        return faults.Fail(offset + int64_t(i),
                           "The boot area holds " + Hex(buffer[i], 2) + " at " +
                               At(offset + int64_t(i)) +
                               "; from sector 32 to the boot sector every byte is 0xFF");
    }
    offset += int64_t(count);
  }
  return true;
}

// The table's entries follow one another without a gap from byte 0 to byte 511, so no byte of the
// sector goes unchecked. An entry that is added or resized must keep that, and a text must have
// exactly as many characters as its width, because the width alone ends the comparison.
bool CheckBootSector(FaultRecorder& faults, const Geometry& g) {
  const int64_t base = g.diskStartSector * kSector;
  uint8_t s[kSector];
  if (!faults.Read(base, s, sizeof s, "the boot sector")) return false;
  // Every field of the volume's boot sector is fixed by the device: numbers little-endian, texts
  // and zero runs byte for byte.
  const struct {
    const char* name;
    int offset, width;
    uint32_t value;              // for widths 1, 2 and 4
    const char* text = nullptr;  // for texts; a zero run when both are empty and width > 4
  } fields[] = {
      {"jump instruction", 0, 1, 0xE9},
      {"jump displacement", 1, 2, 0},
      {"OEM name", 3, 8, 0, "MSWIN4.1"},
      {"bytes per sector", 11, 2, 512},
      {"sectors per cluster", 13, 1, 1},
      {"reserved sector count", 14, 2, 1},
      {"number of FATs", 16, 1, 1},
      {"root entry count", 17, 2, 0},
      {"16-bit total sector count", 19, 2, 0},
      {"media descriptor", 21, 1, 0xFF},
      {"16-bit FAT size", 22, 2, 0},
      {"sectors per track", 24, 2, 0},
      {"number of heads", 26, 2, 0},
      {"hidden sector count", 28, 4, 0},
      {"total sector count", 32, 4, uint32_t(g.totalSectors - g.diskStartSector)},
      {"FAT size", 36, 4, uint32_t(g.fatSectors)},
      {"FAT flags", 40, 2, 0},
      {"file system version", 42, 2, 0},
      {"root directory cluster", 44, 4, 2},
      {"file system information sector", 48, 2, 0},
      {"backup boot sector", 50, 2, 0},
      {"reserved bytes", 52, 12, 0},
      {"drive number", 64, 1, 0},
      {"reserved byte", 65, 1, 0},
      {"extended boot signature", 66, 1, 0},
      {"volume serial number", 67, 4, 0},
      {"volume label", 71, 11, 0, "QENTDISKIMG"},
      {"file system type", 82, 8, 0, "FAT32   "},
      {"boot code", 90, 420, 0},
      {"signature", 510, 1, 0x55},
      {"signature", 511, 1, 0xAA},
  };
  for (const auto& f : fields) {
    // Short fields without a text are compared as one number, so the sentence can give both values
    // in decimal. Texts and the long zero runs go byte by byte below, which names the exact byte
    // that differs.
    if (f.width <= 4 && !f.text) {
      const uint32_t value = Little(s + f.offset, f.width);
      if (value == f.value) continue;
      // Only the total sector count and the FAT size are worked out from the device, so only their
      // sentences point to the device options. The total leaves out the boot area: 1000 sectors
      // with the volume at sector 32 must give 968.
      const bool geometry = f.offset == 32 || f.offset == 36;
      return faults.Fail(
          base + f.offset,
          std::string("The boot sector's ") + f.name + " at " + At(base + f.offset) + " is " +
              Dec(value) + "; " + (geometry ? "with these device options it" : "it") + " must be " +
              Dec(f.value) +
              (f.offset == 0 ? " (give the device options the image was written with)" : ""));
    }
    for (int i = 0; i < f.width; ++i) {
      // A long field without a text is a zero run, so each of its bytes must be 0.
      const uint8_t expected = f.text ? uint8_t(f.text[i]) : 0;
      if (s[f.offset + i] == expected) continue;
      const int64_t offset = base + f.offset + i;
      return faults.Fail(offset, std::string("The boot sector's ") + f.name + " holds " +
                                     Hex(s[f.offset + i], 2) + " at " + At(offset) + " where " +
                                     Hex(expected, 2) + " belongs");
    }
  }
  return true;
}

}  // namespace imagegen::checking

namespace imagegen {

BootChoice FindBootChoice(const ImageBytes& image, const DeviceSettings& settings,
                          std::vector<uint8_t>& bootCode, std::string* recognition) {
  using namespace checking;
  bootCode.clear();
  const size_t bytes =
      size_t(std::min<int64_t>(GeometryFor(settings).diskStartSector, 32) * kSector);
  uint8_t found[kBootContentBytes];
  // An image too short to fill the boot area is treated like one without a boot area; bootCode
  // stays empty and recognition untouched.
  if (bytes == 0 || image.ReadAt(0, found, bytes) != bytes) return BootChoice::emptyBoot;
  // The writer fills the rest of the boot content after a short file with 0xFF, so the file
  // without its last 0xFF bytes gives the same boot area.
  size_t end = bytes;
  while (end > 0 && found[end - 1] == 0xFF) --end;
  // Filled before the choice is known, so it also holds bytes when emptyBoot or a player is
  // returned; it matters for bootFile. An area of nothing but 0xFF gives an empty bootCode and
  // still ends as bootFile unless a firmware matches. On NAND the header's bytes are kept as
  // found, which does no harm, as the comparison passes over them.
  bootCode.assign(found, found + end);
  const bool header = settings.memoryKind == MemoryKind::nand;
  // Passes over the same header bytes as CheckBootContent. If the two differed, a choice found
  // here could fail the check made with it.
  auto holds = [&](const uint8_t* expected) {
    size_t i = 0;
    while (i < bytes && (found[i] == expected[i] || (header && i < 10 && i != 4))) ++i;
    return i == bytes;
  };
  uint8_t expected[kBootContentBytes] = {};
  // Tried before any firmware is looked for, so an image without boot code is recognised whatever
  // the user's folders hold.
  if (holds(expected)) return BootChoice::emptyBoot;
  // Each built-in player is known by its firmware, where the user keeps it; a file found there
  // that is not the firmware recognises nothing.
  std::string compared;
  for (const BootChoice choice : {BootChoice::bootRP_SPI, BootChoice::bootRP_NAND}) {
    const PlayerFirmwareKind& kind = *FirmwareKindOf(choice);
    std::optional<PlayerFirmware> firmware;
    try {
      firmware = FindPlayerFirmware(kind, settings.firmwareFolder);
    } catch (const UserError&) {
    }
    // A firmware that is absent or was refused adds nothing to the compared list, so recognition
    // names only files that were really held against the boot area.
    if (!firmware) continue;
    PlayerBootContent(*firmware, expected);
    if (holds(expected)) {
      if (recognition) *recognition = "the firmware " + firmware->Traced() + " matches";
      return choice;
    }
    compared += (compared.empty() ? "" : " nor ") + firmware->Traced();
  }
  if (recognition)
    *recognition = compared.empty() ? "no player firmware was found to compare it with"
                                    : "it matches neither player firmware: not " + compared;
  return BootChoice::bootFile;
}

}  // namespace imagegen
