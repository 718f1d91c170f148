// imagegen-cli burn and read-chip as a user runs them, against Debian's flashrom and its
// emulated chips.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "model/sha256.h"
#include "test_support.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

bool HaveFlashrom() {
  // Looks in /usr/sbin as well because an ordinary user's PATH on Debian often leaves that folder
  // out, and the lookup alone would then miss an installed flashrom.
  return RunShell("command -v flashrom || test -x /usr/sbin/flashrom").status == 0;
}

class BurnCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before folder_ is set, and TearDown still runs, hence its check
    // for an empty folder_.
    if (!HaveFlashrom()) GTEST_SKIP() << "flashrom is not installed";
    folder_ = MakeUniqueFolder(std::filesystem::temp_directory_path(), "burn-cli-").string();
    chipFile_ = folder_ + "/chip.bin";
    DeviceSettings settings = SmallSpiDevice();
    // Sizes double from 512 bytes: 512 << 13 is 4194304, exactly what the emulated SST25VF032B
    // holds. Likewise blockIndex 3 is 512 << 3, or 4096 bytes.
    settings.sizeIndex = 13;  // "4 MBytes"
    settings.blockIndex = 3;
    image_ = folder_ + "/device.img";
    WriteThreeFiles(image_, settings, {WriteFileOfSize(folder_ + "/song.bin", 150000, 4)});
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // The dummy programmer keeps the chip's contents in the image= file, so a later read-chip run
  // sees what burn wrote and a test can read the chip directly.
  std::string Programmer() const { return Quoted("dummy:emulate=SST25VF032B,image=" + chipFile_); }
  std::string folder_, chipFile_, image_;
};

TEST_F(BurnCliTest, BurnsReadsBackAndEndsWithTheChipsDigest) {
  const CliRun run = RunImagegenCli("burn " + Quoted(image_) + " --programmer " + Programmer());
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<uint8_t> padded = ReadFileBytes(image_);
  // The image is shorter than the chip, and the rest must read 0xFF, as erased flash does.
  padded.resize(4 << 20, 0xFF);
  EXPECT_TRUE(ReadFileBytes(chipFile_) == padded);
  EXPECT_NE(run.output.find("OK: "), std::string::npos);  // verified first
  EXPECT_NE(run.output.find("Found chip: SST SST25VF032B, 4 MiB (4194304 bytes)"),
            std::string::npos);
  // The search starts at size() - 2 to step over the final newline: for "a\nb\n" it starts at 2,
  // finds the newline at 1 and keeps "b\n".
  const std::string lastLine = run.output.substr(run.output.rfind('\n', run.output.size() - 2) + 1);
  EXPECT_EQ(lastLine.rfind("Burned SST SST25VF032B, 4 MiB (4194304 bytes): 4194304 bytes in ", 0),
            0u)
      << lastLine;
  // The digest covers the whole chip with its padding, not just the bytes of the image file.
  EXPECT_NE(lastLine.find("SHA-256 " + Sha256Hex(padded.data(), padded.size())), std::string::npos);

  // Read back into a file of its own, which verify takes as an image and compares with it.
  const std::string readPath = folder_ + "/read back.bin";
  const CliRun read =
      RunImagegenCli("read-chip " + Quoted(readPath) + " --programmer " + Programmer());
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_TRUE(ReadFileBytes(readPath) == padded);
  // The same command must fail the second time, because readPath now exists.
  EXPECT_EQ(
      RunImagegenCli("read-chip " + Quoted(readPath) + " --programmer " + Programmer()).status, 1);
  const CliRun verified =
      RunImagegenCli("verify " + Quoted(readPath) + " --compare " + Quoted(image_));
  EXPECT_EQ(verified.status, 0) << verified.output;
  const CliRun extracted =
      RunImagegenCli("extract " + Quoted(readPath) + " " + Quoted(folder_ + "/files"));
  EXPECT_EQ(extracted.status, 0) << extracted.output;
  EXPECT_NE(extracted.output.find("makes the same image"), std::string::npos);
  // 98 * 512 + 1000 is 51176, or 0xc7e8, the address expected below. The image must hold something
  // other than 0x00 there, or there would be no difference to find.
  PokeByte(readPath, 98 * 512 + 1000, 0x00);  // in the file's data, which the check takes as it is
  const CliRun differs =
      RunImagegenCli("verify " + Quoted(readPath) + " --compare " + Quoted(image_));
  EXPECT_EQ(differs.status, 1);
  EXPECT_NE(differs.output.find("first at address 0x00c7e8"), std::string::npos) << differs.output;
}

TEST_F(BurnCliTest, AnUnsoundImageNeverReachesTheProgrammer) {
  // The field is two bytes, low byte first, at offset 11 of the boot sector. The 0x00 of 512
  // (0x0200) becomes 0x07, which makes 519.
  PokeByte(image_, 32 * 512 + 11, 0x07);  // the volume's bytes per sector
  const CliRun run = RunImagegenCli("burn " + Quoted(image_) + " --programmer " + Programmer());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Not burned: the image is not sound"), std::string::npos) << run.output;
  EXPECT_FALSE(PathExists(chipFile_));  // flashrom never ran
}

// Ctrl+C while the chip is written: flashrom is ended and the user told what is left. The
// flashrom run is a wrapper that presses Ctrl+C for the user as the write starts.
TEST_F(BurnCliTest, CtrlCStopsTheBurnAndSaysTheChipIsPartlyWritten) {
  const std::string wrapper = folder_ + "/flashrom";
  // The spaces around $* let "-w" match only as a whole word, so runs without it pass straight
  // through. $PPID is the process that started the wrapper; exec then puts the real flashrom in
  // the wrapper's own process, so ending that process ends flashrom.
  WriteFileText(wrapper,
                "#!/bin/sh\ncase \" $* \" in *\" -w \"*) kill -INT $PPID;; esac\n"
                "PATH=$PATH:/usr/sbin exec flashrom \"$@\"\n");
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  const CliRun run = RunImagegenCli("burn " + Quoted(image_) + " --programmer " + Programmer() +
                                    " --flashrom " + Quoted(wrapper));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Stopped: the chip is left partly written"), std::string::npos)
      << run.output;
}

TEST_F(BurnCliTest, ALargerChipIsBurnedOnlyWhenAllowed) {
  // This chip holds 16 MiB, four times the image's device, so the image fits but the sizes differ.
  const std::string larger = Quoted("dummy:emulate=W25Q128FV,image=" + chipFile_);
  const CliRun refused = RunImagegenCli("burn " + Quoted(image_) + " --programmer " + larger);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("--allow-larger-chip"), std::string::npos) << refused.output;
  const CliRun burned =
      RunImagegenCli("burn " + Quoted(image_) + " --programmer " + larger + " --allow-larger-chip");
  EXPECT_EQ(burned.status, 0) << burned.output;
  EXPECT_NE(burned.output.find("uses the first 4194304 bytes"), std::string::npos);
}

}  // namespace
}  // namespace imagegen
