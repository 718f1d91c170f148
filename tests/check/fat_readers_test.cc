// Round trips through FAT readers that share nothing with the writer: 7-Zip, and mtools where
// it can read our volumes. Every listed file must come back byte for byte under its ShortName.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "cli_runner.h"
#include "model/image_list.h"
#include "output/image_writer.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;

using test::Quoted;
using test::RunShell;

// The name mtools gives a ShortName: eight name characters, then a dot and the extension up to
// its first NUL byte, when there is one. 7-Zip keeps the dot of an empty extension, which is
// the name as the list line shows it.
std::string MtoolsName(const ShortName& name) {
  std::string shown(name.data(), 8);
  std::string extension;
  for (int i = 9; i < 12 && name[i] != '\0'; ++i) extension += name[i];
  if (!extension.empty()) shown += "." + extension;
  return shown;
}

// Every regular file under directory, by name, with its content.
std::map<std::string, std::string> FilesIn(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    files[entry.path().filename().string()] = test::ReadFileText(entry.path().string());
  return files;
}

class FatReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "in");
    for (const char* tool : {"7z", "mcopy"}) {
      ASSERT_EQ(0, RunShell(std::string("command -v ") + tool).status)
          << tool << " is missing: run ./test.sh, which installs p7zip-full and mtools";
    }
  }

  void Recalc() {
    RecordingProgress hooks;
    RecalcLayout(settings, list, layout);
  }
  // Twenty files, so that the root directory takes two sectors: a name without extension, an
  // empty file, names shorter than five characters, sizes on and off sector boundaries.
  void AddVariety() {
    Add("README", 700, 1);
    Add("empty.ogg", 0, 2);
    Add("ab.ogg", 512, 3);
    Add("x.a", 513, 4);
    for (int i = 0; i < 16; ++i) {
      std::string name = "track";
      name += std::to_string(i) + ".ogg";
      Add(name, 1000 * i + 17, 10 + i);
    }
  }
  void Add(const std::string& name, int64_t bytes, unsigned seed) {
    const std::string path = test::WriteFileOfSize(dir / "in/" + name, bytes, seed);
    RecordingProgress hooks;
    ASSERT_TRUE(AddFileToImage(path, list, layout)) << name;
  }
  void AddSparse(const std::string& name, int64_t bytes) {
    const std::string path = test::WriteSparseFile(dir / "in/" + name, bytes);
    RecordingProgress hooks;
    ASSERT_TRUE(AddFileToImage(path, list, layout)) << name;
  }
  void Write() {
    RecordingProgress hooks;
    WriteImage({imagePath, settings, list, hooks}, test::FixedClock(2026, 1, 1, 1, 1, 1));
  }

  // What a reader must give back: every listed file under the name the reader makes of its
  // ShortName.
  std::map<std::string, std::string> Expected(std::string (*readerName)(const ShortName&)) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < list.count(); ++i)
      files[readerName(list.entry(i).shortName)] =
          test::ReadFileText(std::string(list.entry(i).path));
    EXPECT_EQ(size_t(list.count()), files.size()) << "two entries show under one name";
    return files;
  }

  // 7-Zip reads the volume alone, at the length its boot sector declares. It warns of a
  // "Headers Error", since the volume has no file system information sector, and exits 0.
  void ExpectSevenZipReadsEveryFile() {
    const std::string volume = dir / "volume.bin";
    const int64_t start = int64_t{layout.diskStartSector} * 512;
    {
      std::ifstream in(imagePath, std::ios::binary);
      in.seekg(start);
      std::ofstream out(volume, std::ios::binary | std::ios::trunc);
      out << in.rdbuf();
    }
    std::filesystem::resize_file(volume,
                                 (int64_t{layout.totalSectors} - layout.diskStartSector) * 512);
    const std::string out = dir / "7z";
    const auto result = RunShell("7z x -y " + Quoted("-o" + out) + " " + Quoted(volume));
    ASSERT_EQ(0, result.status) << result.output;
    const auto expected = Expected(ShortNameShown);
    EXPECT_TRUE(FilesIn(out) == expected)
        << ListDifference(FilesIn(out), expected) << result.output;
  }

  // imagegen-cli extract takes out what 7-Zip reads, a name without an extension without the
  // dot that 7-Zip keeps, beside its list file and the boot code it found.
  void ExpectExtractTakesOutWhatSevenZipReads() {
    const std::string out = dir / "extracted";
    const auto result =
        RunShell(std::string(IMAGEGEN_CLI) + " extract " + Quoted(imagePath) + " " + Quoted(out));
    ASSERT_EQ(0, result.status) << result.output;
    std::map<std::string, std::string> sevenZip;
    for (auto [name, content] : FilesIn(dir / "7z"))
      sevenZip[name.back() == '.' ? name.substr(0, name.size() - 1) : name] = content;
    auto extracted = FilesIn(out);
    extracted.erase("image.list");
    extracted.erase("boot.img");
    EXPECT_TRUE(extracted == sevenZip) << ListDifference(extracted, sevenZip);
  }

  // mtools reads the whole image at the volume's offset, but only volumes of 65,525 clusters
  // or more; it takes smaller ones for FAT16 and silently finds nothing on them.
  void ExpectMtoolsReadsEveryFile() {
    ASSERT_GE(layout.totalSectors - layout.rootStartSector, 65525) << "not an mtools volume";
    const std::string out = dir / "mtools";
    std::filesystem::create_directory(out);
    const std::string image =
        imagePath + "@@" + std::to_string(int64_t{layout.diskStartSector} * 512);
    const auto expected = Expected(MtoolsName);
    for (const auto& [name, content] : expected) {
      const auto result = RunShell("MTOOLS_SKIP_CHECK=1 mcopy -n -i " + Quoted(image) + " " +
                                   Quoted("::" + name) + " " + Quoted(out + "/" + name));
      EXPECT_EQ(0, result.status) << name << ": " << result.output;
    }
    EXPECT_TRUE(FilesIn(out) == expected)
        << ListDifference(FilesIn(out), expected)
        << RunShell("MTOOLS_SKIP_CHECK=1 mdir -a -i " + Quoted(image) + " ::").output;
  }

  static std::string ListDifference(const std::map<std::string, std::string>& found,
                                    const std::map<std::string, std::string>& expected) {
    std::string text = "read back:";
    for (const auto& [name, content] : found)
      text += " " + name + "(" + std::to_string(content.size()) +
              (expected.count(name) && expected.at(name) == content ? ")" : " differs)");
    text += "; expected:";
    for (const auto& [name, content] : expected)
      text += " " + name + "(" + std::to_string(content.size()) + ")";
    return text;
  }

  test::ScratchFolder dir;
  std::string imagePath = dir / "device.img";
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
};

TEST_F(FatReadersTest, SpiPresetWithTheSpiPlayer) {
  ApplySpiPlayerPreset(settings);
  settings.bootChoice = BootChoice::bootRP_SPI;
  Recalc();
  AddVariety();
  Write();
  ExpectSevenZipReadsEveryFile();  // 32,736 clusters: too few for mtools
}

TEST_F(FatReadersTest, DefaultNandWithACustomBootFile) {
  settings.bootFileName = test::WriteFileOfSize(dir / "code.bin", 5000, 99);
  Recalc();
  AddVariety();
  Write();
  ExpectSevenZipReadsEveryFile();
  ExpectMtoolsReadsEveryFile();
  ExpectExtractTakesOutWhatSevenZipReads();
}

// A file of 65,533 sectors puts the next file at cluster 65,536, whose number needs the high
// word of the directory entry.
TEST_F(FatReadersTest, OneGigabyteWithTheNandPlayerAndClustersAbove65535) {
  settings.sizeIndex = 21;
  settings.blockIndex = 11;
  settings.bootChoice = BootChoice::bootRP_NAND;
  Recalc();
  AddSparse("long.ogg", int64_t{65533} * 512);
  Add("after.ogg", 3000, 7);
  AddVariety();
  Write();
  ExpectSevenZipReadsEveryFile();
  ExpectMtoolsReadsEveryFile();
}

TEST_F(FatReadersTest, SixtyFourMegabytesWithoutBootCodeAtAnOddStart) {
  settings.memoryKind = MemoryKind::spi;
  settings.pageKind = PageKind::small;
  settings.sizeIndex = 17;
  settings.bootChoice = BootChoice::emptyBoot;
  settings.forceStart = true;
  settings.forcedStartText = "101";
  Recalc();
  AddVariety();
  Write();
  ExpectSevenZipReadsEveryFile();
  ExpectMtoolsReadsEveryFile();
}

}  // namespace
}  // namespace imagegen
