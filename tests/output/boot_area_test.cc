/*
 * Checks the 16 KBytes of boot content that go in front of the volume, first in memory and then in
 * finished images. Small builders make the device settings and the expected bytes; Prepare runs
 * the layout, the firmware lookup and PrepareBootArea in that order and hands back the buffer with
 * the notice texts. The WriteImage tests read an image back and look at where the boot content
 * ends, what fills the gap and where the boot sector begins. Boot files given by bare name are
 * looked up in the current directory, so those tests move into a scratch folder first.
 */
#include "output/boot_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "model/integer_text.h"
#include "output/image_tables.h"
#include "output/image_writer.h"
#include "test_support.h"
#include "tests/fake_firmware.h"

namespace imagegen {
namespace {

using test::RecordingProgress;
using Bytes = std::vector<uint8_t>;

// 32 sectors of 512 bytes. PrepareBootArea gets a bare pointer without a length, so the buffer
// passed to it must have this size.
constexpr size_t kBoot = 16384;

// The warning as the user must read it, piece by piece.
std::string ExpectedSpiWarning(const std::string& startSector) {
  // Compared character by character, the two carriage returns in the middle included; only the
  // sector number varies.
  return "rp_spi.img expects that the FAT image starts at sector 32. However, currently the FAT "
         "image starts at sector " +
         startSector +
         " and the generated img file will not work. If you have made modifications to the "
         "rp_spi.c and recompiled it, select \"Custom or self-compiled boot code\" option from "
         "firmware options.\r\rto use the standard rp_spi.c player image, set erasable block "
         "size to 8K or less, even if your eeprom chip does not support such a block size. It "
         "does not matter since rp_spi does not write to the eeprom.";
}

Bytes Filled(uint8_t value) { return Bytes(kBoot, value); }

// The content is taken by value, so the caller's bytes stay as they were. The prefix must not be
// the longer of the two: std::copy would write past the end.
Bytes WithPrefix(Bytes content, const Bytes& prefix) {
  std::copy(prefix.begin(), prefix.end(), content.begin());
  return content;
}

// Behind a player the rest is 0xFF, as behind a short custom file; no boot code or a file that
// can't be found gives zeros instead.
Bytes WithPlayer(BootChoice choice) {
  return WithPrefix(Filled(0xFF), test::FakeFirmwareBytes(choice));
}

// The NandBootHeader of the default device: magic, byte 4 as given, nandType 3, blockIndex 8,
// sizeIndex 20, 70 ns.
Bytes DefaultHeader(uint8_t byte4) { return {0x51, 0x45, 0x4E, 0x54, byte4, 3, 8, 20, 0x00, 0x46}; }

// Memory kind, page kind and sizes stay at their defaults, the device that DefaultHeader
// describes. A change of those defaults changes the expected header too.
DeviceSettings Nand(BootChoice bootChoice, const std::string& bootFileName = "myplayercode.img") {
  DeviceSettings settings;
  settings.bootChoice = bootChoice;
  settings.bootFileName = bootFileName;
  return settings;
}

// The case names below pair blockIndex 3, 4 and 5 with blocks of 4, 8 and 16 KBytes: each step
// doubles the block.
DeviceSettings Spi(int sizeIndex, int blockIndex, BootChoice bootChoice = BootChoice::bootFile,
                   const std::string& bootFileName = "myplayercode.img") {
  DeviceSettings settings = Nand(bootChoice, bootFileName);
  settings.memoryKind = MemoryKind::spi;
  settings.pageKind = PageKind::small;
  settings.sizeIndex = sizeIndex;
  settings.blockIndex = blockIndex;
  return settings;
}

// The start is handed over as text, as a user types it, and is turned into a number by the code
// under test.
DeviceSettings ForcedStart(DeviceSettings settings, const char* text) {
  settings.forceStart = true;
  settings.forcedStartText = text;
  return settings;
}

struct Prepared {
  Bytes content;
  std::vector<std::string> messages;
};

Prepared Prepare(const DeviceSettings& settings) {
  DeviceLayout layout;
  RecordingProgress hooks;
  RecalcLayout(settings, 0, 0, layout);
  // 0xAB is neither of the two fillers, so a byte that PrepareBootArea leaves unwritten shows up
  // as a difference.
  Prepared result{Bytes(kBoot, 0xAB), {}};  // whatever the buffer held before
  const std::optional<PlayerFirmware> firmware = FirmwareForWrite(settings);
  std::vector<WriteNotice> notices;
  // An empty optional goes in as a null pointer. Otherwise the pointer leads into the local
  // optional, which therefore has to live until the call returns.
  PrepareBootArea(settings, layout, firmware ? &*firmware : nullptr, result.content.data(),
                  notices);
  for (const WriteNotice& notice : notices) result.messages.push_back(notice.text);
  return result;
}

TEST(PrepareBootArea, ComposesTheBootContentForEachChoice) {
  test::ScratchFolder dir;
  test::ScopedCurrentDirectory inDir(dir.path());  // myplayercode.img is looked for here
  const Bytes threeBytes = {1, 2, 3};
  test::WriteFileBytes(dir / "three.bin", threeBytes);
  test::WriteFileBytes(dir / "empty.bin", Bytes{});
  const Bytes longCode = test::Pattern(20000, 7);
  test::WriteFileBytes(dir / "long.bin", longCode);
  std::filesystem::create_directory(dir / "folder");

  // On NAND the ten header bytes are expected over the player's own first ten, and the player goes
  // on unchanged from byte 10. On SPI the player stays whole.
  Bytes spiPlayerOnNand = WithPlayer(BootChoice::bootRP_SPI);
  std::memcpy(spiPlayerOnNand.data(), DefaultHeader(0).data(), 10);
  Bytes nandPlayerOnNand = WithPlayer(BootChoice::bootRP_NAND);
  std::memcpy(nandPlayerOnNand.data(), DefaultHeader(0).data(), 10);
  const Bytes spiPlayer = WithPlayer(BootChoice::bootRP_SPI);
  const Bytes nandPlayer = WithPlayer(BootChoice::bootRP_NAND);
  const BootChoice file = BootChoice::bootFile, none = BootChoice::emptyBoot;
  const BootChoice rpSpi = BootChoice::bootRP_SPI, rpNand = BootChoice::bootRP_NAND;

  // Byte 4 of the NAND header follows the content beneath it: 0 over zeros, 0xFF over the filler
  // of a short custom file. A file of 3 bytes leaves no trace on NAND, since the ten header bytes
  // cover it, and so gives the same result as an empty one. The start warning depends on the
  // sector alone: blocks of 16 KBytes are 32 sectors each and put the start at 64, two blocks in,
  // so rp_spi warns there but not at 32.
  const struct {
    const char* name;
    DeviceSettings settings;
    Bytes expected;
    std::vector<std::string> messages;
  } cases[] = {
      {"defaults, myplayercode.img missing",
       DeviceSettings{},
       WithPrefix(Filled(0), DefaultHeader(0)),
       {"Can't find boot code image file: myplayercode.img"}},
      {"no boot code, SPI", Spi(15, 3, none), Filled(0), {}},
      {"no boot code, NAND", Nand(none), WithPrefix(Filled(0), DefaultHeader(0)), {}},
      {"custom file of 0 bytes, NAND",
       Nand(file, "empty.bin"),
       WithPrefix(Filled(0xFF), DefaultHeader(0xFF)),
       {}},
      {"custom file of 3 bytes, NAND",
       Nand(file, "three.bin"),
       WithPrefix(Filled(0xFF), DefaultHeader(0xFF)),
       {}},
      {"custom file of 3 bytes, SPI",
       Spi(15, 3, file, "three.bin"),
       WithPrefix(Filled(0xFF), threeBytes),
       {}},
      {"custom file longer than the buffer, SPI",
       Spi(15, 3, file, "long.bin"),
       Bytes(longCode.begin(), longCode.begin() + kBoot),
       {}},
      {"custom name that is a directory, SPI",
       Spi(15, 3, file, "folder"),
       Filled(0),
       {"Can't find boot code image file: folder"}},
      {"empty custom name, SPI",
       Spi(15, 3, file, ""),
       Filled(0),
       {"Can't find boot code image file: "}},
      {"rp_spi with 4 KBytes blocks", Spi(15, 3, rpSpi), spiPlayer, {}},
      {"rp_spi with 8 KBytes blocks", Spi(15, 4, rpSpi), spiPlayer, {}},
      {"rp_spi with 16 KBytes blocks", Spi(15, 5, rpSpi), spiPlayer, {ExpectedSpiWarning("64")}},
      {"rp_spi forced to start at 16",
       ForcedStart(Spi(15, 3, rpSpi), "16"),
       spiPlayer,
       {ExpectedSpiWarning("16")}},
      {"rp_spi on NAND", Nand(rpSpi), spiPlayerOnNand, {ExpectedSpiWarning("512")}},
      {"rp_nand on SPI", Spi(15, 3, rpNand), nandPlayer, {}},
      {"rp_nand on NAND", Nand(rpNand), nandPlayerOnNand, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Prepared prepared = Prepare(c.settings);
    EXPECT_EQ(c.messages, prepared.messages);
    // Both buffers hold kBoot bytes, which this form of std::mismatch needs, as it checks the end
    // of the first range only. A failure then names one offset instead of printing 16 KBytes
    // twice.
    const auto mismatch =
        std::mismatch(c.expected.begin(), c.expected.end(), prepared.content.begin());
    EXPECT_TRUE(mismatch.first == c.expected.end())
        << "first difference at byte " << (mismatch.first - c.expected.begin());
  }
}

// Pins the data a real player file is recognised by. Both kinds open with the same four bytes as
// DefaultHeader, so it takes the bytes after them, or the size, to tell one from the other.
TEST(PrepareBootArea, BuiltInPlayersWantTheirKnownSizesAndLeadingBytes) {
  const Bytes spi = {'Q',  'E',  'N',  'T',  0x00, 0x14, 0x03, 0x50,
                     0x00, 0x96, 0x00, 0x06, 0x00, 0x40, 0x41, 0x00};
  const Bytes nand = {'Q',  'E',  'N',  'T',  0x00, 0x01, 0x08, 0x12,
                      0x00, 0x32, 0x00, 0x03, 'B',  'o',  'O',  't'};
  const PlayerFirmwareKind& spiKind = *FirmwareKindOf(BootChoice::bootRP_SPI);
  const PlayerFirmwareKind& nandKind = *FirmwareKindOf(BootChoice::bootRP_NAND);
  EXPECT_EQ(spi, Bytes(std::begin(spiKind.leading), std::end(spiKind.leading)));
  EXPECT_EQ(nand, Bytes(std::begin(nandKind.leading), std::end(nandKind.leading)));
  EXPECT_EQ(812u, spiKind.size);
  EXPECT_EQ(1410u, nandKind.size);
}

// The number is cut to its low 16 bits, not limited to a range: 70000 is 0x11170 and is stored as
// 0x1170, and -1 becomes 0xFFFF. A leading space is accepted, and hexadecimal may be written with
// $ or 0x, so " $46" is 70 again.
TEST(PrepareBootArea, StoresTheAccessTimeBigEndianInSixteenBits) {
  const struct {
    const char* text;
    uint8_t high, low;
  } cases[] = {{"70", 0x00, 0x46},    {"300", 0x01, 0x2C},  {"-1", 0xFF, 0xFF},
               {"70000", 0x11, 0x70}, {" $46", 0x00, 0x46}, {"0x1234", 0x12, 0x34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("access time '") + c.text + "'");
    // The memory kind stays at its NAND default, without which no header and so no access time
    // would be written.
    DeviceSettings settings;
    settings.bootChoice = BootChoice::emptyBoot;
    settings.accessTimeText = c.text;
    const Bytes content = Prepare(settings).content;
    EXPECT_EQ(c.high, content[8]);
    EXPECT_EQ(c.low, content[9]);
  }
}

// Text that is no number makes the preparation throw on NAND, where the header needs the value.
// The same text passes on SPI, and the buffer is plain zeros without a header.
TEST(PrepareBootArea, AccessTimeIsReadOnlyForNand) {
  DeviceSettings settings;
  settings.bootChoice = BootChoice::emptyBoot;
  settings.accessTimeText = "fast";
  EXPECT_THROW(Prepare(settings), ConversionError);
  settings.memoryKind = MemoryKind::spi;
  settings.pageKind = PageKind::small;
  EXPECT_EQ(Filled(0), Prepare(settings).content);
}

// The number goes into the sentence as it is, negative ones included; the function itself does not
// judge whether a start is possible.
TEST(SpiStartSectorWarning, NamesTheStartSector) {
  EXPECT_EQ(ExpectedSpiWarning("64"), SpiStartSectorWarning(64));
  EXPECT_EQ(ExpectedSpiWarning("-3"), SpiStartSectorWarning(-3));
}

// Where the boot content lands in the image: the first min(start, 32) sectors of it, then
// sectors of 0xFF up to the volume's boot sector.
TEST(WriteImage, PlacesTheBootContentBeforeTheVolume) {
  test::ScratchFolder dir;
  // Exactly as long as the buffer, so no filler comes from the file itself and any 0xFF run in
  // front of the volume comes from WriteImage.
  const Bytes code = test::Pattern(kBoot, 3);
  test::WriteFileBytes(dir / "code.bin", code);
  // Starts on both sides of the 32 sectors the buffer holds. At 16 only the first 8,192 bytes of
  // code are written, at 0 none, and at 33 all 16,384 bytes are followed by one sector of 0xFF.
  const struct {
    const char* name;
    int sizeIndex, blockIndex;
    const char* forcedStart;  // null: none
    int32_t diskStartSector;
  } cases[] = {
      {"start 32", 11, 4, nullptr, 32},     {"start 512", 20, 8, nullptr, 512},
      {"forced start 16", 11, 4, "16", 16}, {"forced start 0", 11, 4, "0", 0},
      {"forced start 33", 11, 4, "33", 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceSettings settings =
        Spi(c.sizeIndex, c.blockIndex, BootChoice::bootFile, dir / "code.bin");
    settings.forceStart = c.forcedStart != nullptr;
    if (c.forcedStart) settings.forcedStartText = c.forcedStart;
    ImageList list;
    RecordingProgress hooks;
    const test::FixedClock clock(2026, 1, 2, 3, 4, 5);
    const DeviceLayout layout = WriteImage({dir / "out.img", settings, list, hooks}, clock).layout;
    const Bytes image = test::ReadFileBytes(dir / "out.img");

    const size_t fromBuffer = size_t(std::min(c.diskStartSector, 32)) * 512;
    const size_t bootEnd = size_t(c.diskStartSector) * 512;
    ASSERT_EQ(c.diskStartSector, layout.diskStartSector);
    // Guards the reads below, which index the image up to bootEnd + 511 without a check of their
    // own.
    ASSERT_GT(image.size(), bootEnd + 512);
    EXPECT_TRUE(std::equal(code.begin(), code.begin() + fromBuffer, image.begin()));
    // For a start of 32 or less the range is empty and the check holds by itself; it bites for 33
    // and 512.
    EXPECT_TRUE(std::all_of(image.begin() + fromBuffer, image.begin() + bootEnd,
                            [](uint8_t b) { return b == 0xFF; }));
    // The first byte of a FAT boot sector's jump instruction; 0x55 0xAA at offset 510 is the
    // signature that closes the sector.
    EXPECT_EQ(0xE9, image[bootEnd]) << "boot sector";
    EXPECT_EQ(0x55, image[bootEnd + 510]);
    EXPECT_EQ(0xAA, image[bootEnd + 511]);
  }
}

// The scratch folder is empty, so the default boot file is missing: one notice, zeros as boot
// content, and the image is still written.
TEST(WriteImage, DefaultsGiveTheHeaderThenZerosThen480SectorsOfFF) {
  test::ScratchFolder dir;
  test::ScopedCurrentDirectory inDir(dir.path());
  DeviceSettings settings;
  ImageList list;
  RecordingProgress hooks;
  const ImagePlan plan =
      WriteImage({"out.img", settings, list, hooks}, test::FixedClock(2026, 1, 2, 3, 4, 5));
  EXPECT_EQ(std::vector<std::string>{"Can't find boot code image file: myplayercode.img"},
            test::NoticeTexts(plan));
  const Bytes image = test::ReadFileBytes("out.img");
  // The start at 512, one boot sector, 8,192 FAT sectors and one root sector add up to 8,706. With
  // no files the image ends where the data would begin.
  ASSERT_EQ(size_t(8706) * 512, image.size());
  const Bytes header = {0x51, 0x45, 0x4E, 0x54, 0x00, 0x03, 0x08, 0x14, 0x00, 0x46};
  EXPECT_EQ(header, Bytes(image.begin(), image.begin() + 10));
  EXPECT_TRUE(
      std::all_of(image.begin() + 10, image.begin() + kBoot, [](uint8_t b) { return b == 0; }));
  // The buffer covers sectors 0 to 31; the 480 sectors from 32 to 511 are filler.
  EXPECT_TRUE(std::all_of(image.begin() + kBoot, image.begin() + 512 * 512,
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(0xE9, image[512 * 512]);
}

}  // namespace
}  // namespace imagegen
