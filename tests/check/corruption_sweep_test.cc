// Single-byte corruptions of written images: every changed byte of the boot area, the boot
// sector, the FAT, the root directory, the files' data and the spare copy must make the check
// with the sources fail. The quick round samples each region; IMAGEGEN_SWEEP_BYTES=N checks up
// to N bytes of each (tests/corruption_sweep.sh runs the large round).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "check/image_check.h"
#include "test_support.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

struct Region {
  const char* name;
  int64_t begin, end;  // bytes of the image, or of the spare copy
  bool inSpareCopy;
};

struct DeviceSetup {
  const char* name;
  DeviceSettings settings;
};

int64_t BytesPerRegion() {
  const char* text = std::getenv("IMAGEGEN_SWEEP_BYTES");
  return text && *text ? std::atoll(text) : 40;
}

TEST(CorruptionSweep, NoSingleByteChangeEscapesTheCheckWithTheSources) {
  ScratchFolder folder;
  const std::string bootCode = WriteFileBytes(folder / "boot.bin", Pattern(3000, 4));
  DeviceSetup setups[2] = {{"SPI player, volume at sector 32", SmallSpiDevice()},
                           {"NAND, boot code file, volume at sector 64", SmallSpiDevice()}};
  setups[0].settings.bootChoice = BootChoice::bootRP_SPI;
  DeviceSettings& nand = setups[1].settings;
  nand.memoryKind = MemoryKind::nand;
  nand.forceStart = true;
  nand.forcedStartText = "64";
  nand.bootChoice = BootChoice::bootFile;
  nand.bootFileName = bootCode;

  std::vector<std::string> sources;
  const size_t sizes[] = {1000, 512, 0, 1025, 3000, 17};
  const char* names[] = {"a.ogg", "b.ogg", "empty.ogg", "README", "track.flac", "x.o"};
  for (size_t i = 0; i < std::size(sizes); ++i)
    sources.push_back(
        WriteFileBytes(folder / ("in/" + std::string(names[i])), Pattern(sizes[i], int(i))));

  std::mt19937 random(12345);
  int64_t tried = 0;
  for (const DeviceSetup& setup : setups) {
    SCOPED_TRACE(setup.name);
    const std::string image = folder / "sound.img";
    WriteThreeFiles(image, setup.settings, sources);
    const std::vector<uint8_t> sound = ReadFileBytes(image),
                               spare = ReadFileBytes(SparePath(image));
    std::filesystem::remove(ReportPath(image));
    ASSERT_TRUE(CheckImage(image, setup.settings, sources, NoProgress()).ok());

    DeviceLayout layout;
    ImageList list;
    for (const std::string& source : sources) list.Append(source, 0);
    RecalcLayout(setup.settings, list, layout);
    const int64_t s = kSectorBytes;
    const Region regions[] = {
        {"boot area", 0, layout.diskStartSector * s, false},
        {"boot sector", layout.diskStartSector * s, layout.fatStartSector * s, false},
        {"FAT", layout.fatStartSector * s, layout.rootStartSector * s, false},
        {"root directory", layout.rootStartSector * s,
         (layout.rootStartSector + layout.rootSectors) * s, false},
        {"data", (layout.rootStartSector + layout.rootSectors) * s, int64_t(sound.size()), false},
        {"spare copy", 0, int64_t(spare.size()), true},
    };
    // The corrupted image lies in a folder of its own, with the sound spare copy beside it only
    // when the spare copy is the one corrupted: an image fault must be found by the image check.
    const std::string bad = folder / "bad/x.img";
    std::filesystem::create_directories(folder / "bad");
    for (const Region& region : regions) {
      const int64_t length = region.end - region.begin;
      const int64_t count = std::min(length, BytesPerRegion());
      for (int64_t i = 0; i < count; ++i) {
        // Every byte when the region is small enough, else bytes spread at random over it.
        const int64_t offset =
            region.begin + (count == length ? i : int64_t(random() % uint64_t(length)));
        const uint8_t change = uint8_t(1 + random() % 255);
        std::vector<uint8_t> image = sound, copy = spare;
        (region.inSpareCopy ? copy : image)[size_t(offset)] ^= change;
        WriteFileBytes(bad, image);
        if (region.inSpareCopy) {
          WriteFileBytes(SparePath(bad), copy);
        } else {
          std::filesystem::remove(SparePath(bad));
        }
        const ImageCheck check = CheckImage(bad, setup.settings, sources, NoProgress());
        ++tried;
        EXPECT_FALSE(check.ok()) << region.name << ": byte " << offset << " xor " << int(change)
                                 << " escaped the check";
      }
    }
  }
  std::printf("%lld single-byte corruptions tried\n", static_cast<long long>(tried));
}

}  // namespace
}  // namespace imagegen
