// The image check: it accepts every image the writer makes and finds each single-byte fault of
// the structure, naming where it lies.
#include "check/image_check.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "model/errors.h"
#include "model/integer_text.h"
#include "os/system_error.h"
#include "test_support.h"
#include "tests/fake_firmware.h"

namespace imagegen {
namespace {

using test::Pattern;
using test::PokeByte;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::SmallSpiDevice;
using test::WriteFileBytes;
using test::WriteThreeFiles;

// Passes nullopt, so nothing is said about which files the image should hold. That differs from an
// empty list of sources, which the overload below hands on as a claim that the image holds no
// files.
ImageCheck Check(const std::string& image, const DeviceSettings& settings) {
  return CheckImage(image, settings, std::nullopt, NoProgress());
}

// The sources are all the files the image may hold.
ImageCheck Check(const std::string& image, const DeviceSettings& settings,
                 const std::vector<std::string>& sources) {
  return CheckImage(image, settings, sources, NoProgress());
}

// One set of settings serves both the write and the check, so a row shows that the two derive the
// same layout from it.
struct Accepted {
  const char* name;
  DeviceSettings settings;
  std::vector<size_t> sizes;  // of the source files, named file1.ogg, file2.ogg ...
};

// The change is a lambda without captures, which converts to a plain function pointer. This lets a
// table row start from the default settings and state only what differs.
DeviceSettings With(void (*change)(DeviceSettings&)) {
  DeviceSettings settings;
  change(settings);
  return settings;
}

TEST(ImageCheck, AcceptsEveryImageTheWriterMakes) {
  // The size and block indices are powers of two in sectors of 512 bytes: 21 is 2097152 sectors or
  // 1 GByte, 11 is 2048 sectors or 1 MByte, and 6 is 64 sectors. The row with 17 files needs a
  // second directory sector, since one sector holds 16 entries of 32 bytes.
  const Accepted cases[] = {
      {"worked example", SmallSpiDevice(), {1000, 512, 1025}},
      {"built-in SPI player",
       With([](DeviceSettings& s) {
         ApplySpiPlayerPreset(s);
         s.bootChoice = BootChoice::bootRP_SPI;
       }),
       {70000}},
      {"defaults, no boot code, 17 files with an empty one",
       With([](DeviceSettings& s) { s.bootChoice = BootChoice::emptyBoot; }),
       {1, 0, 513, 512, 2048, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"1 GByte, 1 MByte blocks, rp_nand",
       With([](DeviceSettings& s) {
         s.sizeIndex = 21;
         s.blockIndex = 11;
         s.bootChoice = BootChoice::bootRP_NAND;
         s.accessTimeText = "-1";
       }),
       {4096}},
      {"NAND with the volume at sector 0",
       With([](DeviceSettings& s) {
         s.sizeIndex = 12;
         s.forceStart = true;
         s.forcedStartText = "0";
         s.bootChoice = BootChoice::emptyBoot;
       }),
       {100}},
      {"start sector 40, small pages",
       With([](DeviceSettings& s) {
         s.sizeIndex = 17;
         s.pageKind = PageKind::small;
         s.forceStart = true;
         // The start sector is text as a user types it. The dollar sign marks hexadecimal, so $28
         // is sector 40.
         s.forcedStartText = "$28";
         s.bootChoice = BootChoice::bootRP_SPI;
       }),
       {600, 0}},
      {"a first cluster above 65535",
       With([](DeviceSettings& s) {
         // The root directory takes cluster 2 and the first file clusters 3 to 65602, so the
         // second file starts at cluster 65603. That number does not fit in 16 bits and needs the
         // high word of its directory entry.
         s.sizeIndex = 17;
         s.bootChoice = BootChoice::emptyBoot;
       }),
       {65600 * 512, 700}},
      {"device of 64 sectors",
       With([](DeviceSettings& s) {
         s.sizeIndex = 6;
         s.blockIndex = 0;
         s.bootChoice = BootChoice::emptyBoot;
       }),
       {29 * 512}},
  };
  for (const Accepted& c : cases) {
    // A new folder for each case, because all cases use the name image.img and the check also
    // reads the report and the spare copy that lie beside an image.
    ScratchFolder folder;
    std::vector<std::string> sources;
    // The index seeds the pattern, so files of one case differ in content and not just in length.
    for (size_t i = 0; i < c.sizes.size(); ++i)
      sources.push_back(WriteFileBytes(folder / ("file" + std::to_string(i + 1) + ".ogg"),
                                       Pattern(c.sizes[i], int(i))));
    WriteThreeFiles(folder / "image.img", c.settings, sources);
    const ImageCheck check = Check(folder / "image.img", c.settings, sources);
    EXPECT_TRUE(check.ok()) << c.name << ": " << check.fault;
    // An assertion that stops the test, since the loop below indexes check.files by the number of
    // sources.
    ASSERT_EQ(c.sizes.size(), check.files.size()) << c.name;
    for (size_t i = 0; i < c.sizes.size(); ++i)
      EXPECT_EQ(c.sizes[i], check.files[i].size) << c.name;
  }
}

// Two sources share the name track.bin, and the position number in the last three name characters
// keeps them apart as TRACK001 and TRACK002. README shows the other edge: cut to five characters
// before its number, and shown with a dot though it has no extension.
TEST(ImageCheck, DescribesTheFilesOfTheWorkedExample) {
  ScratchFolder folder;
  const std::vector<std::string> sources = {WriteFileBytes(folder / "a/track.bin", Pattern(1000)),
                                            WriteFileBytes(folder / "b/track.bin", Pattern(512)),
                                            WriteFileBytes(folder / "README", Pattern(1025))};
  WriteThreeFiles(folder / "x.img", SmallSpiDevice(), sources);
  const ImageCheck check = Check(folder / "x.img", SmallSpiDevice());
  ASSERT_TRUE(check.ok()) << check.fault;
  ASSERT_EQ(3u, check.files.size());
  // On this device cluster n lies at sector n + 47, so cluster 3 is sector 50 and cluster 6 is
  // sector 53. Sector counts round up: 1000 bytes take 2 sectors, 512 take 1 and 1025 take 3.
  const struct {
    const char* name;
    uint32_t cluster;
    int64_t sector, sectors;
  } expected[] = {{"TRACK001.BIN", 3, 50, 2}, {"TRACK002.BIN", 5, 52, 1}, {"READM003.", 6, 53, 3}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i + 1, check.files[i].position);
    EXPECT_EQ(expected[i].name, check.files[i].shortName);
    EXPECT_EQ(expected[i].cluster, check.files[i].firstCluster);
    EXPECT_EQ(expected[i].sector, check.files[i].firstSector);
    EXPECT_EQ(expected[i].sectors, check.files[i].sectors);
  }
}

// The worked example's image (boot sector at sector 32, FAT at 33, root directory at 49, files
// from 50), each case one byte changed.
TEST(ImageCheck, FindsEverySingleByteFaultOfTheStructure) {
  // Start bytes of the boot sector, the FAT and the root directory. FAT entry n lies at F + 4n,
  // and directory entry i, counted from 0, at R + 32i, with attributes at 11, the first cluster's
  // high word at 20 and low word at 26, and the size at 28.
  constexpr int64_t B = 32 * 512, F = 33 * 512, R = 49 * 512;
  const struct {
    const char* what;
    // The byte to change. Numbers are stored low byte first, so a single byte can shift a value
    // far: the total sector count 2016 is 0x07E0, and clearing its second byte at B + 33 leaves
    // 0xE0, which is 224.
    int64_t offset;
    // The size rows alter 1000, which is 0x03E8. A second byte of 5 makes 1512 bytes, needing a
    // third cluster, while 1 makes 488 bytes, which fit in one. A low byte of 0xE7 makes 999, so
    // the last data byte now stands where fill is due, at byte 487 of sector 51.
    uint8_t value;
    const char* fault;  // a piece of the fault sentence
    // Where the check must report the fault. For a number this is the first byte of its field,
    // even when a later byte was changed: a change at F + 19 is reported at F + 16, the start of
    // FAT entry 4. A wrong size may show up elsewhere, in the FAT or in the file's last sector.
    int64_t faultOffset;
  } cases[] = {
      {"jump", B, 0xEB, "boot sector's jump instruction at byte 16384 (sector 32) is 235", B},
      {"bytes per sector", B + 12, 0x01, "bytes per sector", B + 11},
      {"sectors per cluster", B + 13, 2, "sectors per cluster", B + 13},
      {"reserved sectors", B + 14, 0, "reserved sector count", B + 14},
      {"FAT count", B + 16, 2, "number of FATs", B + 16},
      {"media", B + 21, 0xF8, "media descriptor", B + 21},
      {"heads", B + 26, 1, "number of heads", B + 26},
      {"total sectors", B + 33, 0,
       "total sector count at byte 16416 (sector 32) is 224; with these device options it must be "
       "2016",
       B + 32},
      {"FAT size", B + 36, 17, "FAT size", B + 36},
      {"root cluster", B + 44, 3, "root directory cluster", B + 44},
      {"OEM name", B + 5, 'X', "OEM name holds 0x58", B + 5},
      {"volume label", B + 75, 'x', "volume label", B + 75},
      {"file system type", B + 89, 0, "file system type", B + 89},
      {"boot code", B + 300, 1, "boot code", B + 300},
      {"signature", B + 511, 0, "signature", B + 511},
      {"FAT entry 0", F, 0xF8, "FAT entry 0 at byte 16896 (sector 33) is 4294967288", F},
      {"FAT entry 1", F + 7, 0x0F, "FAT entry 1", F + 4},
      {"root chain", F + 8, 0x03, "root directory's chain must go on to cluster 3", F + 8},
      {"chain link", F + 12, 0, "is 0 (free), but TRACK001.BIN's chain must go on to cluster 4",
       F + 12},
      {"chain end", F + 19, 0x0F, "TRACK001.BIN's chain must end there with the end mark", F + 16},
      {"free entry", F + 36, 1,
       "FAT entry 9 at byte 16932 (sector 33) is 1, but no chain takes cluster 9", F + 36},
      {"free entry far on", F + 4 * 2000 + 2, 1, "FAT entry 2000", F + 4 * 2000},
      {"lower-case name", R + 1, 'r',
       "has 0x72 at byte 25089 (sector 49), which is not a valid 8.3", R + 1},
      {"dot in the name", R + 3, '.', "not a valid 8.3 name character", R + 3},
      {"control byte in the extension", R + 9, 0x01, "not a valid 8.3 name character", R + 9},
      {"duplicate name", R + 32 + 7, '1', "repeats the name TRACK001.BIN of entry 1", R + 32},
      {"deleted", R, 0xE5, "marked deleted", R},
      {"attributes", R + 11, 0x10, "in its attributes", R + 11},
      {"write time", R + 22, 1, "where this volume's entries hold 0", R + 22},
      {"first cluster", R + 26, 4, "has first cluster 4, but the chains before it end at cluster 2",
       R + 20},
      {"first cluster high", R + 20, 1, "first cluster 65539", R + 20},
      {"size a sector more", R + 29, 0x05, "TRACK001.BIN's chain ends at cluster 4", F + 16},
      {"size a sector less", R + 29, 0x01, "must end there with the end mark: 488 bytes take 1",
       F + 12},
      {"size inside the sector", R + 28, 0xE7, "last sector of TRACK001.BIN holds", 51 * 512 + 487},
      {"empty file with a cluster", R + 32 + 29, 0, "is empty but has first cluster 5",
       R + 32 + 26},
      {"end mark taken", R + 96, 'X', "not a valid 8.3 name character", R + 97},
      {"end mark entry", R + 96 + 5, 1,
       "Directory entry 4 at byte 25184 (sector 49) ends the directory but", R + 101},
      {"after the end mark", R + 320 + 30, 1,
       "Directory entry 11 at byte 25408 (sector 49) follows the end mark", R + 350},
      {"fill after data", 51 * 512 + 500, 0, "after the file's 1000 bytes", 51 * 512 + 500},
  };
  ScratchFolder folder;
  const std::vector<std::string> sources = {WriteFileBytes(folder / "a/track.bin", Pattern(1000)),
                                            WriteFileBytes(folder / "b/track.bin", Pattern(512)),
                                            WriteFileBytes(folder / "gamma.bin", Pattern(1025))};
  const std::string image = folder / "x.img";
  WriteThreeFiles(image, SmallSpiDevice(), sources);
  // The spare copy would still hold the unchanged bytes. Without it a fault has to be found from
  // the image's own structure, not from a difference between the two files.
  std::filesystem::remove(SparePath(image));
  const std::vector<uint8_t> sound = ReadFileBytes(image);
  for (const auto& c : cases) {
    // A row whose value equals the byte already there would change nothing and prove nothing, so
    // such a row stops the test.
    ASSERT_NE(sound[size_t(c.offset)], c.value) << c.what;
    // Writes the whole image afresh, so that changes from earlier rows do not add up.
    WriteFileBytes(image, sound);
    PokeByte(image, c.offset, c.value);
    const ImageCheck check = Check(image, SmallSpiDevice());
    EXPECT_NE(std::string::npos, check.fault.find(c.fault)) << c.what << ": " << check.fault;
    EXPECT_EQ(c.faultOffset, check.faultOffset) << c.what << ": " << check.fault;
  }
}

// Every byte of the FAT and of the root directory is fixed by the files, save the name
// characters, which may hold any valid character, and a size that grows inside its last
// sector, whose new bytes are the 0xFF fill. Any other change of one byte is a fault.
TEST(ImageCheck, NoticesAChangeOfAnyByteOfTheFatOrTheDirectory) {
  constexpr int64_t F = 33 * 512, R = 49 * 512;
  ScratchFolder folder;
  const std::vector<std::string> sources = {WriteFileBytes(folder / "a.bin", Pattern(1000)),
                                            WriteFileBytes(folder / "b.bin", Pattern(512)),
                                            WriteFileBytes(folder / "c.bin", Pattern(1025))};
  WriteThreeFiles(folder / "x.img", SmallSpiDevice(), sources);
  std::vector<uint8_t> image = ReadFileBytes(folder / "x.img");
  // The bytes are checked in memory, which avoids a file write for each change and leaves the
  // report and the spare copy out of it. The unchanged image has to pass first, or the faults
  // counted below would mean nothing.
  ASSERT_TRUE(CheckImageBytes(MemoryImageBytes(image.data(), image.size()), SmallSpiDevice()).ok());

  std::vector<int64_t> offsets;
  for (int64_t i = 0; i < 512; ++i) offsets.push_back(R + i);
  for (int64_t i = 0; i < 4 * 64; ++i) offsets.push_back(F + i);  // FAT entries 0 to 63
  // The rest of the FAT is sampled. A step of 61 is one more than a multiple of 4, so successive
  // samples move through the four byte places of a FAT entry instead of hitting the same one.
  for (int64_t i = 4 * 64; i < 16 * 512; i += 61) offsets.push_back(F + i);
  for (const int64_t offset : offsets) {
    // The name and extension bytes of the three entries in use. The fourth entry, which ends the
    // directory, is not left out: a change to its name bytes must be noticed.
    const bool nameByte = offset >= R && offset < R + 3 * 32 && (offset - R) % 32 < 11;
    if (nameByte) continue;
    const uint8_t sound = image[size_t(offset)];
    // Flipping the lowest bit gives a near value and flipping all bits a distant one. Both differ
    // from the sound byte whatever it is.
    for (const uint8_t changed : {uint8_t(sound ^ 0x01), uint8_t(sound ^ 0xFF)}) {
      image[size_t(offset)] = changed;
      const bool sizeByte = offset >= R && offset < R + 3 * 32 && (offset - R) % 32 >= 28;
      bool growsInsideTheSector = false;
      if (sizeByte) {
        const int64_t entry = (offset - R) / 32;
        // Reads the size back from the changed image, as any one of its four bytes may be the one
        // that was altered.
        const int64_t size = test::LongAt(image, size_t(R + entry * 32 + 28));
        const int64_t soundSize = entry == 0 ? 1000 : entry == 1 ? 512 : 1025;
        // Equal rounded-up sector counts mean that the chain still fits. For the first file 0xE8
        // becoming 0xE9 gives 1001 bytes, still 2 sectors, and is accepted. The second file has no
        // such room: 512 becoming 513 needs a second sector and is a fault.
        growsInsideTheSector = size > soundSize && (size + 511) / 512 == (soundSize + 511) / 512;
      }
      const bool found =
          !CheckImageBytes(MemoryImageBytes(image.data(), image.size()), SmallSpiDevice()).ok();
      // Tested in both directions: a size that grows into the fill must be accepted, and any other
      // change must be refused.
      EXPECT_EQ(!growsInsideTheSector, found)
          << "byte " << offset << " from " << int(sound) << " to " << int(changed);
      image[size_t(offset)] = sound;
    }
  }
}

TEST(ImageCheck, FindsAnImageOfTheWrongLength) {
  ScratchFolder folder;
  const std::string image = folder / "x.img";
  // 1000 bytes take clusters 3 and 4, which are sectors 50 and 51, so the right length is 52
  // sectors or 26624 bytes.
  WriteThreeFiles(image, SmallSpiDevice(), {WriteFileBytes(folder / "a.bin", Pattern(1000))});
  std::filesystem::remove(SparePath(image));
  std::filesystem::resize_file(image, 53 * 512);
  EXPECT_EQ(
      "The image is 27136 bytes long, but its last chain ends with sector 51, so it must "
      "be 26624 bytes",
      Check(image, SmallSpiDevice()).fault);
  std::filesystem::resize_file(image, 51 * 512);
  EXPECT_EQ(51 * 512, Check(image, SmallSpiDevice()).faultOffset);
  // Growing the file again fills it with zeros, so sector 51 has lost both its data and its 0xFF
  // fill. The expected offset is still the end of the file, which shows that the length is judged
  // before the fill.
  std::filesystem::resize_file(image, 52 * 512 - 1);
  EXPECT_EQ(52 * 512 - 1, Check(image, SmallSpiDevice()).faultOffset);
  // Sector 40 lies inside the FAT, which runs from sector 33 to 48. With the structure itself cut,
  // the fault names the part where the image ends instead of the length it should have.
  std::filesystem::resize_file(image, 40 * 512);
  EXPECT_EQ(
      "The image ends at byte 20480, inside the FAT (sector 40); it was cut short or "
      "written for another device",
      Check(image, SmallSpiDevice()).fault);
}

TEST(ImageCheck, ChecksTheNandBootHeaderAndTheErasedBootArea) {
  DeviceSettings nand;
  nand.sizeIndex = 12;
  nand.blockIndex = 5;  // the boot area is 64 sectors: 32 of boot content, 32 of 0xFF
  nand.bootChoice = BootChoice::emptyBoot;
  nand.accessTimeText = "300";
  ScratchFolder folder;
  const std::string image = folder / "nand.img";
  WriteThreeFiles(image, nand, {WriteFileBytes(folder / "a.bin", Pattern(3000))});
  std::filesystem::remove(SparePath(image));
  ASSERT_TRUE(Check(image, nand).ok()) << Check(image, nand).fault;
  const std::vector<uint8_t> sound = ReadFileBytes(image);
  const struct {
    // The header keeps its access time high byte first, unlike the numbers of the volume. 300 is
    // 0x012C with 0x01 at byte 8, so 0x2C there gives 0x2C2C or 11308, and 0x01 at byte 9 gives
    // 0x0101 or 257.
    int64_t offset;
    uint8_t value;
    const char* fault;
    // Needed for the second byte of the access time, whose fault is reported at byte 8, where the
    // field starts.
    int64_t faultOffset = -1;  // when not the byte changed
  } cases[] = {
      {2, 'e', "The boot header's magic holds 0x65 at byte 2 (sector 0) where \"QENT\" has 0x4E"},
      {5, 3, "NAND type at byte 5 (sector 0) is 3; with these device options it must be 1"},
      {6, 4,
       "erasable block size index at byte 6 (sector 0) is 4; with these device options it must be "
       "5"},
      {7, 21,
       "device size index at byte 7 (sector 0) is 21; with these device options it must be 12"},
      {8, 0x2C,
       "bus access time at byte 8 (sector 0) is 11308 ns; with the access time 300 it must be 300 "
       "ns"},
      {9, 0x01, "bus access time at byte 8 (sector 0) is 257 ns", 8},
      {40 * 512 + 3, 0, "The boot area holds 0x00 at byte 20483 (sector 40); from sector 32"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(image, sound);
    PokeByte(image, c.offset, c.value);
    const ImageCheck check = Check(image, nand);
    EXPECT_NE(std::string::npos, check.fault.find(c.fault)) << check.fault;
    EXPECT_EQ(c.faultOffset >= 0 ? c.faultOffset : c.offset, check.faultOffset) << check.fault;
  }
  // The settings the image was written with decide: another access time or device is a fault.
  WriteFileBytes(image, sound);
  // 0x12C is 300, the time the image was written with. The number is compared and not its text, so
  // this spelling passes.
  nand.accessTimeText = "0x12C";
  EXPECT_TRUE(Check(image, nand).ok());
  nand.accessTimeText = "70";
  EXPECT_EQ(8, Check(image, nand).faultOffset);
  // The trailing space makes the text no number. That is an error in the options and is thrown,
  // where a number that differs from the header is returned as a fault.
  nand.accessTimeText = "70 ";
  EXPECT_THROW(Check(image, nand), ConversionError);
  // Sector 32 of this image is in the erased half of its boot area, so no boot sector is found
  // there, and the fault has to point to the device options as the likely cause.
  DeviceSettings spi = SmallSpiDevice();
  spi.sizeIndex = 12;
  spi.blockIndex = 4;  // the volume would start at sector 32
  EXPECT_NE(std::string::npos, Check(image, spi).fault.find("give the device options"))
      << Check(image, spi).fault;
}

TEST(ImageCheck, ChecksTheBootCodeThatTheOptionsName) {
  ScratchFolder folder;
  const std::string image = folder / "x.img";
  const std::string song = WriteFileBytes(folder / "a.bin", Pattern(1000));
  DeviceSettings player;
  ApplySpiPlayerPreset(player);
  player.bootChoice = BootChoice::bootRP_SPI;
  WriteThreeFiles(image, player, {song});
  ASSERT_TRUE(Check(image, player).ok());
  // Byte 900 lies in sector 1, inside the boot area and ahead of the volume.
  PokeByte(image, 900, 0);
  EXPECT_EQ(
      "The boot area holds 0x00 at byte 900 (sector 1), where the built-in SPI player, firmware " +
          test::FakeFirmwareTraced(BootChoice::bootRP_SPI) +
          " puts 0xFF; give the boot code the image was written with",
      Check(image, player).fault);
  // The image still has byte 900 changed, but with no boot code expected the comparison already
  // differs at byte 0, and the first difference is the one reported.
  DeviceSettings empty = player;
  empty.bootChoice = BootChoice::emptyBoot;
  EXPECT_NE(std::string::npos, Check(image, empty)
                                   .fault.find("byte 0 (sector 0), where no boot "
                                               "code puts 0x00"));

  // A boot code file of 3 bytes under the NandBootHeader, which keeps its byte 4 at 0xFF.
  DeviceSettings nand = SmallSpiDevice();
  nand.memoryKind = MemoryKind::nand;
  nand.bootChoice = BootChoice::bootFile;
  nand.bootFileName = WriteFileBytes(folder / "boot.bin", {1, 2, 3});
  WriteThreeFiles(image, nand, {song});
  EXPECT_TRUE(Check(image, nand).ok()) << Check(image, nand).fault;
  // The file changes after the image was written from it. Its fourth byte differs too but lies
  // under the header's magic at bytes 0 to 3, so the first difference that counts is byte 4, where
  // the image holds 0xFF.
  WriteFileBytes(nand.bootFileName, {1, 2, 3, 4, 5});
  EXPECT_EQ("The boot area holds 0xFF at byte 4 (sector 0), where the boot code file " +
                nand.bootFileName + " puts 0x05; give the boot code the image was written with",
            Check(image, nand).fault);
  // A boot code file that is not there is no boot code to compare with.
  std::filesystem::remove(nand.bootFileName);
  // A try block instead of EXPECT_THROW, because the message is compared as well as the type.
  try {
    Check(image, nand);
    ADD_FAILURE() << "a missing boot code file was taken as none";
  } catch (const FileError& e) {
    EXPECT_EQ("Can't find boot code image file", e.message());
  }
}

TEST(ImageCheck, ComparesTheFilesWithTheirSources) {
  ScratchFolder folder;
  const std::vector<std::string> sources = {WriteFileBytes(folder / "a.bin", Pattern(1000)),
                                            WriteFileBytes(folder / "b.bin", Pattern(70000, 3))};
  const std::string image = folder / "x.img";
  WriteThreeFiles(image, SmallSpiDevice(), sources);
  ASSERT_TRUE(Check(image, SmallSpiDevice(), sources).ok());

  std::vector<uint8_t> changed = Pattern(70000, 3);
  // Past the first 65536 bytes, so the offset must count from the start of the file and not of
  // some 64 KByte piece. The file begins at sector 52, byte 26624, and 26624 + 66000 is byte
  // 92624, in sector 180.
  changed[66000] ^= 1;
  // Another folder but the same file name, so the 8.3 name made for this source still agrees and
  // the content alone differs.
  const std::string other = WriteFileBytes(folder / "other/b.bin", changed);
  const ImageCheck check = Check(image, SmallSpiDevice(), {sources[0], other});
  EXPECT_EQ("B_BIN002.BIN differs from its source " + other +
                " at byte 66000 of the file, byte 92624 (sector 180) of the image",
            check.fault);
  EXPECT_EQ(92624, check.faultOffset);
  const std::string longer = WriteFileBytes(folder / "longer/a.bin", Pattern(2000));
  EXPECT_EQ("A_BIN001.BIN holds 1000 bytes, but its source " + longer + " has 2000",
            Check(image, SmallSpiDevice(), {longer, sources[1]}).fault);
  // The sources given are all the image may hold, none given meaning no files.
  const std::string counted = "source files were given to compare them with: ";
  EXPECT_EQ("The image holds 2 files, but 1 " + counted +
                "directory entry 2 (B_BIN002.BIN) is not among them",
            Check(image, SmallSpiDevice(), {sources[0]}).fault);
  // An empty list is not the same as no list: it says that the image should hold no files, so the
  // first directory entry is already the fault.
  const ImageCheck none = Check(image, SmallSpiDevice(), std::vector<std::string>{});
  EXPECT_EQ("The image holds 2 files, but 0 " + counted +
                "directory entry 1 (A_BIN001.BIN) and the 1 after it are not among them",
            none.fault);
  EXPECT_EQ(49 * 512, none.faultOffset);
  EXPECT_EQ("The image holds 2 files, but 4 " + counted + "no entry holds " + longer +
                " nor the 1 sources after it",
            Check(image, SmallSpiDevice(), {sources[0], sources[1], longer, other}).fault);
  // A source that cannot be found is thrown as a FileError, not returned as a fault, since it says
  // nothing about the image.
  EXPECT_THROW(Check(image, SmallSpiDevice(), {sources[0], folder / "gone/b.bin"}), FileError);
}

// Each entry's 8.3 name is the one the writer gives that file at that position: with the
// sources, against the names made for them; without, against the report beside the image.
TEST(ImageCheck, ComparesTheNamesWithTheSourcesOrTheReport) {
  ScratchFolder folder;
  const std::vector<std::string> sources = {WriteFileBytes(folder / "a.ogg", Pattern(1000)),
                                            WriteFileBytes(folder / "b.ogg", Pattern(700, 3))};
  const std::string image = folder / "x.img";
  WriteThreeFiles(image, SmallSpiDevice(), sources);
  EXPECT_EQ("the given files", Check(image, SmallSpiDevice(), sources).namesComparedWith);
  EXPECT_EQ(ReportPath(image), Check(image, SmallSpiDevice()).namesComparedWith);
  // The swapped sources also differ in size and content from the files at those positions, yet the
  // name is the fault reported. It is judged first.
  EXPECT_EQ("Directory entry 1 holds the name A_OGG001.OGG, but the writer, for " + sources[1] +
                " at that position, gives B_OGG001.OGG (first difference at byte 25088, sector 49)",
            Check(image, SmallSpiDevice(), {sources[1], sources[0]}).fault);

  // ".OGG" made ".OGW" in the image: another valid name, which only a comparison finds.
  const int64_t extensionEnd = 49 * 512 + 32 + 10;
  PokeByte(image, extensionEnd, 'W');
  // The spare copy still holds the old character and would differ from the image, hiding what the
  // name comparison finds by itself.
  std::filesystem::remove(SparePath(image));
  const ImageCheck withSources = Check(image, SmallSpiDevice(), sources);
  EXPECT_EQ("Directory entry 2 holds the name B_OGG002.OGW, but the writer, for " + sources[1] +
                " at that position, gives B_OGG002.OGG (first difference at byte 25130, sector 49)",
            withSources.fault);
  EXPECT_EQ(extensionEnd, withSources.faultOffset);
  const ImageCheck withReport = Check(image, SmallSpiDevice());
  EXPECT_EQ("Directory entry 2 holds the name B_OGG002.OGW, but line 2 of the files in " +
                ReportPath(image) +
                " gives B_OGG002.OGG (first difference at byte 25130, sector 49)",
            withReport.fault);
  // A character that the writer never puts in a name is refused without any comparison.
  PokeByte(image, extensionEnd, '*');
  EXPECT_NE(std::string::npos,
            Check(image, SmallSpiDevice())
                .fault.find("has 0x2A at byte 25130 (sector 49), which is not a valid 8.3"));
  // With neither sources nor a report there is nothing to hold the valid but wrong name against.
  // The image passes, and the empty namesComparedWith tells the caller that no comparison of names
  // was made.
  PokeByte(image, extensionEnd, 'W');
  std::filesystem::remove(ReportPath(image));
  const ImageCheck alone = Check(image, SmallSpiDevice());
  EXPECT_TRUE(alone.ok()) << alone.fault;
  EXPECT_EQ("", alone.namesComparedWith);

  // A source that says it is empty but holds bytes, as the system's status pages do.
  const std::string empty = folder / "cpuinfo";
  // An empty file with the same name as the system's page, so that name and size both agree and
  // the check goes on to read the source. There it meets bytes that the size of 0 did not
  // announce.
  WriteFileBytes(empty, {});
  WriteThreeFiles(image, SmallSpiDevice(), {empty});
  EXPECT_EQ(
      "The source /proc/cpuinfo holds more than the 0 bytes its size says; copy it to a "
      "regular file and compare with the copy",
      Check(image, SmallSpiDevice(), {"/proc/cpuinfo"}).fault);
}

// The report is read line by line as the writer makes its lines, whatever else the file holds.
TEST(ImageCheck, ReadsTheReportAsTheWriterMakesIt) {
  ScratchFolder folder;
  const std::string image = folder / "x.img";
  WriteThreeFiles(image, SmallSpiDevice(),
                  {WriteFileBytes(folder / "a.ogg", Pattern(1000)),
                   WriteFileBytes(folder / "b.ogg", Pattern(700, 3))});
  const std::string report = ReportPath(image);
  const std::string sound = test::ReadFileText(report);
  // The 8 steps over the heading and its line end, so files is the start of the first file line
  // and closing the start of the line after the last one.
  const size_t files = sound.find("Files:\r\n") + 8, closing = sound.find("Creation finished");
  // 3 times 32767 is 98301, and the 15 characters of "A_OGG001.OGG : " before it make 98316, the
  // longest line accepted. One more x makes the line too long.
  const std::string longest(3 * 32767, 'x');  // a path as long as the writer writes one
  std::string blankLines;
  // Sixteen blank lines push the heading out of the 16 lines in which the check looks for it.
  for (int i = 0; i < 16; ++i) blankLines += "\r\n";
  const struct {
    const char* name;
    std::string text;
    std::string fault;  // empty: the names agree
  } cases[] = {
      {"Sound", sound, ""},
      {"AnythingAfterTheClosingLine", sound + std::string(100000, '\0') + "\r\n", ""},
      {"ALineAsLongAsTheWriterMakes",
       sound.substr(0, closing) + "A_OGG001.OGG : " + longest + "\r\n" + sound.substr(closing),
       "The image holds 2 files, but the report " + report + " lists more"},
      {"ALongerLine", sound.substr(0, files) + "A_OGG001.OGG : " + longest + "x\r\n",
       "Line 16 of the report " + report +
           " is longer than the 98316 bytes of any line the writer makes; it is not this "
           "image's report"},
      {"FilesAfterTheWritersLines", blankLines + sound,
       "The report " + report +
           " has no line \"Files:\" among its first 16 lines; it is not this image's report, or "
           "its write did not finish"},
      {"NoClosingLine", sound.substr(0, closing),
       "The report " + report +
           " ends without its closing line after 2 file lines; the write that made it did not "
           "finish"},
      {"OneFileLineFewer", sound.substr(0, sound.find("B_OGG")) + sound.substr(closing),
       "The image holds 2 files, but the report " + report + " lists 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileText(report, c.text);
    // The image stays the same throughout and no sources are given, so the report alone decides
    // the result. The whole sentence is compared, and a sound report must give an empty one.
    EXPECT_EQ(c.fault, Check(image, SmallSpiDevice()).fault);
  }
}

TEST(ImageCheck, ComparesTheSpareCopyWithTheImage) {
  ScratchFolder folder;
  const std::string image = folder / "x.img";
  WriteThreeFiles(image, SmallSpiDevice(), {WriteFileBytes(folder / "a.bin", Pattern(1000))});
  const std::string spare = SparePath(image);
  const std::vector<uint8_t> sound = ReadFileBytes(spare);
  // Each sector of 512 bytes is followed by 16 spare bytes, so the 52 sectors of the image make
  // 27456 bytes.
  ASSERT_EQ(52u * 528, sound.size());
  ASSERT_TRUE(Check(image, SmallSpiDevice()).ok());

  PokeByte(spare, 50 * 528 + 7, 0);
  EXPECT_EQ("The spare copy " + spare + " differs from the image at its byte 26407, in sector 50",
            Check(image, SmallSpiDevice()).fault);
  WriteFileBytes(spare, sound);
  // Byte 515 of a 528-byte sector is past its 512 data bytes, so this changes a spare byte. It has
  // no counterpart in the image and must be 0xFF.
  PokeByte(spare, 3 * 528 + 515, 0xFE);
  EXPECT_EQ("The spare copy " + spare +
                " has a byte other than 0xFF at its byte 2099, in the spare bytes after sector 3",
            Check(image, SmallSpiDevice()).fault);
  // The spare byte changed above is still wrong, but the length is the fault reported, so it is
  // judged before the bytes.
  std::filesystem::resize_file(spare, 51 * 528);
  EXPECT_EQ("The spare copy " + spare + " is 26928 bytes, but an image of 52 sectors gives 27456",
            Check(image, SmallSpiDevice()).fault);
  std::filesystem::remove(spare);
  // The spare copy is optional: it is compared when it is there, and its absence is no fault.
  EXPECT_TRUE(Check(image, SmallSpiDevice()).ok());
}

TEST(ImageCheck, RefusesWhatIsNoImageFile) {
  ScratchFolder folder;
  try {
    Check(folder / "missing.img", SmallSpiDevice());
    FAIL();
  } catch (const FileError& e) {
    // The reason in brackets is the system's own text, which varies between systems, so it is
    // asked for here and not written out.
    EXPECT_EQ("File not found: " + folder / "missing.img" + " (" +
                  os::SystemErrorFor(std::errc::no_such_file_or_directory).message() + ")",
              std::string(e.what()));
    EXPECT_EQ(std::errc::no_such_file_or_directory, e.code());
  }
#ifndef _WIN32  // a pipe among the files of a folder is POSIX's own
  // Opening a pipe for reading normally waits until something opens it for writing. The check has
  // to see what kind of file this is first, or the test would hang here.
  ASSERT_EQ(0, ::mkfifo((folder / "pipe.img").c_str(), 0600));
  try {
    Check(folder / "pipe.img", SmallSpiDevice());
    FAIL();
  } catch (const UserError& e) {
    EXPECT_EQ("Not a regular file: " + folder / "pipe.img", std::string(e.what()));
  }
#endif
  // An empty regular file is still taken as an image, one that is cut short, so the result is a
  // fault and not an exception.
  const ImageCheck empty = Check(WriteFileBytes(folder / "empty.img", {}), SmallSpiDevice());
  EXPECT_EQ(
      "The image ends at byte 0, inside the boot sector (sector 32); it was cut short or "
      "written for another device",
      empty.fault);
}

TEST(ImageCheck, RefusesSettingsThatDescribeNoImage) {
  DeviceSettings settings = SmallSpiDevice();
  settings.forceStart = true;
  settings.forcedStartText = "-1";
  // An image without bytes would give a fault about its length, as the empty file above does. The
  // exceptions below therefore show that the settings are refused before the image is looked at.
  const MemoryImageBytes nothing(nullptr, 0);
  EXPECT_THROW(CheckImageBytes(nothing, settings), UserError);
  // Sector 2047 is the last of this device's 2048, which leaves no room for a FAT and a root
  // directory after the boot sector.
  settings.forcedStartText = "2047";
  EXPECT_THROW(CheckImageBytes(nothing, settings), UserError);
}

}  // namespace
}  // namespace imagegen
