// imagegen-cli extract: an image, or a dump of 528-byte sectors, taken out into a folder whose
// image list writes the same image, report and spare copy again; damaged images and a folder
// that already holds the names are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli_runner.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;

struct RoundTripCase {
  const char* name;
  const char* writeOptions;    // the device and boot code of the first image
  const char* extractOptions;  // what extract is told; without --boot it finds the boot code
  int generatedFiles;          // files of 0 to 700 bytes beside the fixed few
};

// The report names the image, the boot code file and each source; the rest is the same.
std::string ReportWithoutPaths(const std::string& report) {
  std::istringstream lines(report);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Creating image") || line.starts_with("Firmware:")) continue;
    text += line.substr(0, line.find(" : ")) + "\n";
  }
  return text;
}

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The report's times, so that two writes give the same lines.
    test::SetEnvironment("SOURCE_DATE_EPOCH", "1765800000");
    std::filesystem::create_directory(dir / "src");
  }
  void TearDown() override { test::SetEnvironment("SOURCE_DATE_EPOCH", nullptr); }

  // Names a folder adds in this order: an empty file, a name without an extension, one with a
  // one-letter extension, names shorter than five characters, sizes on and off sector edges.
  void WriteSources(int generated) {
    test::WriteFileOfSize(dir / "src/a.ogg", 1000, 1);
    test::WriteFileOfSize(dir / "src/b empty.ogg", 0, 2);
    test::WriteFileOfSize(dir / "src/c.a", 512, 3);
    test::WriteFileOfSize(dir / "src/README", 70000, 4);
    for (int i = 0; i < generated; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "src/t%05d.ogg", i);
      test::WriteFileOfSize(dir / name, (i * 37) % 701, i);
    }
  }
  std::string Path(const std::string& name) const { return Quoted(dir / name); }
  // The options with the boot code file code.bin named by its path.
  std::string WithBootFile(std::string options) const {
    const size_t at = options.find("code.bin");
    return at == std::string::npos ? options : options.replace(at, 8, Path("code.bin"));
  }
  std::string Bytes(const std::string& name) const { return test::ReadFileText(dir / name); }
  void ExpectSameThreeFiles(const std::string& one, const std::string& two) {
    EXPECT_TRUE(Bytes(one) == Bytes(two)) << one << " and " << two << " differ";
    EXPECT_TRUE(Bytes(one + "_with_spare.img") == Bytes(two + "_with_spare.img"));
    EXPECT_EQ(ReportWithoutPaths(Bytes(one + ".report.txt")),
              ReportWithoutPaths(Bytes(two + ".report.txt")));
  }

  test::ScratchFolder dir;
};

class ExtractRoundTrip : public ExtractTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ExtractRoundTrip, TheListWritesTheSameThreeFiles) {
  const RoundTripCase& c = GetParam();
  WriteSources(c.generatedFiles);
  test::WriteFileOfSize(dir / "code.bin", 3000, 77);
  auto run = RunImagegenCli("write -o " + Path("one.img") + " " + WithBootFile(c.writeOptions) +
                            " " + Path("src"));
  ASSERT_EQ(0, run.status) << run.output;

  run = RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " " +
                       WithBootFile(c.extractOptions));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("makes the same image")) << run.output;
  EXPECT_EQ(Bytes("src/a.ogg"), Bytes("out/A_OGG001.OGG"));
  EXPECT_EQ("", Bytes("out/B_EMP002.OGG"));
  EXPECT_EQ(Bytes("src/README"), Bytes("out/READM004"));

  run = RunImagegenCli("write -o " + Path("two.img") + " --list " + Path("out/image.list"));
  ASSERT_EQ(0, run.status) << run.output << Bytes("out/image.list");
  ExpectSameThreeFiles("one.img", "two.img");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsAndLists, ExtractRoundTrip,
    ::testing::Values(
        RoundTripCase{"NoBootCodeOnSmallSpi", "--memory spi --size 1M --block 8K --boot empty",
                      "--memory spi --size 1M --block 8K", 0},
        RoundTripCase{"SpiPlayerPreset", "--preset rp_spi", "--preset rp_spi", 0},
        RoundTripCase{"NandPlayerFoundInTheBootArea", "--boot rp_nand --size 64M", "--size 64M", 0},
        RoundTripCase{"BootFileTakenOutOfNand", "--size 64M --boot code.bin", "--size 64M", 0},
        RoundTripCase{"BootFileGivenToExtract", "--size 64M --access-time 0x50 --boot code.bin",
                      "--size 64M --access-time 0x50 --boot code.bin", 0},
        RoundTripCase{"BootAreaOf100SectorsWithAFile",
                      "--memory spi --size 4M --block 4K --start-sector 100 --boot code.bin",
                      "--memory spi --size 4M --block 4K --start-sector 100", 0},
        RoundTripCase{"NoBootAreaAtStartSector0",
                      "--memory spi --size 1M --block 8K --start-sector 0 --boot rp_spi",
                      "--memory spi --size 1M --block 8K --start-sector 0", 0},
        RoundTripCase{"TwelveHundredFilesWithTildeNames",
                      "--memory spi --size 16M --block 4K --boot empty",
                      "--memory spi --size 16M --block 4K", 1200}),
    [](const auto& info) { return std::string(info.param.name); });

// A chip read back with its spare areas: the spare copy's form, its free space erased after
// it, and bytes other than 0xFF in the spare areas of a few sectors, which are no data.
class DumpTest : public ExtractTest {
 protected:
  void SetUp() override {
    ExtractTest::SetUp();
    WriteSources(20);
    const auto run =
        RunImagegenCli("write -o " + Path("one.img") + " " + kDevice + " " + Path("src"));
    ASSERT_EQ(0, run.status) << run.output;
    std::string dump = Bytes("one.img_with_spare.img");
    for (int64_t sector : {3, 4, 5, 40}) dump[size_t(sector * 528 + 512 + 7)] = 0x00;
    dump.append(528 * 64, '\xFF');
    test::WriteFileText(dir / "chip.bin", dump);
  }
  static constexpr const char* kDevice = "--memory spi --size 1M --block 8K --boot empty";
};

TEST_F(DumpTest, VerifyReadsTheDataAndNamesTheSectorsOfMarkedSpareBytes) {
  auto run = RunImagegenCli("verify " + Path("chip.bin") + " " + kDevice);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Read as a dump of 528-byte sectors (512 data bytes and 16 spare "
                            "bytes each), with 64 erased sectors after the image."))
      << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Spare bytes other than 0xFF in 4 sectors (not taken as data): 3-5, "
                            "40\n"))
      << run.output;

  // The spare copy that write makes is a dump whose spare bytes are all 0xFF.
  run = RunImagegenCli("verify " + Path("one.img_with_spare.img") + " " + kDevice);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Every spare byte is 0xFF.")) << run.output;
}

TEST_F(DumpTest, ExtractTakesOutTheSameFilesAsFromTheImage) {
  auto run = RunImagegenCli("extract " + Path("chip.bin") + " " + Path("out") + " " + kDevice);
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("3-5, 40")) << run.output;
  run = RunImagegenCli("write -o " + Path("two.img") + " --list " + Path("out/image.list"));
  ASSERT_EQ(0, run.status) << run.output;
  ExpectSameThreeFiles("one.img", "two.img");
}

TEST_F(DumpTest, DataInTheFreeSpaceOrTheFilesIsAFault) {
  std::string dump = Bytes("chip.bin");
  const int64_t imageSectors = test::FileSize(dir / "one.img") / 512;
  dump[size_t((imageSectors + 2) * 528 + 9)] = 0x00;  // in the free space
  test::WriteFileText(dir / "free.bin", dump);
  auto run = RunImagegenCli("verify " + Path("free.bin") + " " + kDevice);
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("The free space after the image's last sector " +
                            std::to_string(imageSectors - 1) + " holds 0x00 at byte " +
                            std::to_string((imageSectors + 2) * 512 + 9)))
      << run.output;

  dump = Bytes("chip.bin");
  dump[size_t(49 * 528 + 11)] = 0x20;  // the first directory entry's attributes
  test::WriteFileText(dir / "entry.bin", dump);
  run = RunImagegenCli("extract " + Path("entry.bin") + " " + Path("out") + " " + kDevice);
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("FAULT: Directory entry 1 (A_OGG001.OGG) has 0x20 at byte 25099 "
                            "(sector 49) in its attributes"))
      << run.output;
  EXPECT_FALSE(test::PathExists(dir / "out/image.list"));
}

// A dump cut short inside a sector is still a dump: the cut is named, and --force takes out
// the whole files before it.
TEST_F(ExtractTest, ADumpCutInsideASectorIsNamedAndForceTakesOutTheFilesBeforeIt) {
  WriteSources(20);
  const struct {
    const char* name;
    const char* device;
    int64_t cutSector;  // from the image's end: -1 is its last sector, the sole one of T00019
    int64_t cutByte;
    int filesTaken;
  } cases[] = {
      {"InTheLastFile", "--memory spi --size 1M --block 8K --boot empty", -1, 100, 23},
      {"InTheErasedSpace", "--memory spi --size 1M --block 8K --boot empty", 5, 520, 24},
      {"WithTheVolumeAtSector0", "--memory spi --size 1M --block 8K --start-sector 0 --boot empty",
       -1, 7, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir / "out");
    auto run = RunImagegenCli("write -o " + Path("one.img") + " " + c.device + " " + Path("src"));
    ASSERT_EQ(0, run.status) << run.output;
    const int64_t imageSectors = test::FileSize(dir / "one.img") / 512;
    std::string dump = Bytes("one.img_with_spare.img").append(528 * 64, '\xFF');
    const int64_t cutSector = imageSectors + c.cutSector;
    dump.resize(size_t(cutSector * 528 + c.cutByte));
    test::WriteFileText(dir / "cut.bin", dump);
    const std::string fault = "FAULT: The dump ends at byte " + std::to_string(dump.size()) + ", " +
                              std::to_string(c.cutByte) + " bytes into sector " +
                              std::to_string(cutSector) +
                              " of 528 bytes: it was cut short inside a sector; read the chip "
                              "back whole";

    run = RunImagegenCli("verify " + Path("cut.bin") + " " + c.device);
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(fault + "; do not burn this image.\n"))
        << run.output;
    run = RunImagegenCli("extract " + Path("cut.bin") + " " + Path("out") + " " + c.device +
                         " --force");
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(fault)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Extracted " + std::to_string(c.filesTaken) +
                                                 " files that could be read"))
        << run.output;
    EXPECT_EQ(Bytes("src/README"), Bytes("out/READM004"));
    EXPECT_EQ(c.filesTaken == 24, test::PathExists(dir / "out/T0001024.OGG"));
    if (c.filesTaken < 24) {
      EXPECT_NE(std::string::npos, run.output.find("Not taken out: directory entry 24 ("))
          << run.output;
    }
  }
}

TEST_F(ExtractTest, ADamagedImageIsRefusedAndForceTakesOutWhatCanBeRead) {
  WriteSources(0);
  auto run = RunImagegenCli("write -o " + Path("one.img") + " --preset rp_spi " + Path("src"));
  ASSERT_EQ(0, run.status) << run.output;
  // Cut short inside README, the last file: the others are whole.
  std::filesystem::resize_file(dir / "one.img", test::FileSize(dir / "one.img") - 512 * 10);
  const auto verify = RunImagegenCli("verify " + Path("one.img") + " --preset rp_spi");
  ASSERT_EQ(1, verify.status) << verify.output;
  const std::string fault = verify.output.substr(verify.output.find("FAULT: "));
  const std::string sentence = fault.substr(0, fault.find("; do not burn"));

  run = RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " --preset rp_spi");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find(sentence + "; nothing was taken out")) << run.output;
  EXPECT_TRUE(!test::PathExists(dir / "out") || std::filesystem::is_empty(dir / "out"));

  run =
      RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " --preset rp_spi --force");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("Not taken out: directory entry 4 (READM004."))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("does not make the same image")) << run.output;
  EXPECT_EQ(Bytes("src/a.ogg"), Bytes("out/A_OGG001.OGG"));
  EXPECT_EQ(Bytes("src/c.a"), Bytes("out/C_A__003.A"));
  EXPECT_FALSE(test::PathExists(dir / "out/READM004"));
  EXPECT_NE(std::string::npos, Bytes("out/image.list").find("C_A__003.A\n"));
}

TEST_F(ExtractTest, NothingInTheFolderIsReplaced) {
  WriteSources(0);
  auto run = RunImagegenCli("write -o " + Path("one.img") + " --preset rp_spi " + Path("src"));
  ASSERT_EQ(0, run.status) << run.output;
  std::filesystem::create_directory(dir / "out");
  test::WriteFileText(dir / "out/C_A__003.A", "mine");
  run = RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " --preset rp_spi");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("already holds C_A__003.A;")) << run.output;
  EXPECT_EQ("mine", Bytes("out/C_A__003.A"));
  EXPECT_FALSE(test::PathExists(dir / "out/A_OGG001.OGG"));
  EXPECT_FALSE(test::PathExists(dir / "out/image.list"));
}

}  // namespace
}  // namespace imagegen
