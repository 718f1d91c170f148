// The burner against Debian's flashrom and its emulated chips: the dummy programmer keeps each
// chip's content in a file (image=), so that what the chip holds afterwards can be compared.
#include <gtest/gtest.h>

#include <filesystem>

#include "burn/burner.h"
#include "burn/chip_bytes.h"
#include "model/sha256.h"
#include "test_support.h"

namespace imagegen::burn {
namespace {

using namespace imagegen::test;

// Runs Burner with the flashrom that FindFlashrom finds on this machine, and judges it by the chip
// file left behind as much as by the result it returns. The fixture makes a fresh folder for each
// test, joins the programmer's parameters to the chip file's path, and collects progress and
// detected chips in one recorder. The same recorder can ask for a stop in the middle of a write.
// For a fault that flashrom does not produce by itself, a process starter wraps the writing run
// and changes the chip file once that run has ended.
constexpr char kThisProgram[] = "imagegen-cli.exe";  // the program that looks for flashrom

struct RecordingProgress : ProgressSink {
  std::vector<std::pair<ProgressPhase, int64_t>> shown;
  std::vector<Chip> chips;
  std::function<bool(int64_t)> stopAt;  // given the bytes written so far
  // Holds the last count of the writing phase only, so a stop condition is never met by bytes
  // counted while detecting or reading.
  int64_t written = 0;
  void Progress(ProgressPhase phase, int64_t done, int64_t) override {
    shown.push_back({phase, done});
    if (phase == ProgressPhase::writingChip) written = done;
  }
  // An empty std::function throws when called, so it is tested first; without a condition the burn
  // is never asked to stop.
  bool StopAsked() override { return stopAt && stopAt(written); }
  // The callback keeps a pointer to this recorder, which must therefore outlive the burn; the
  // fixture's member does.
  ChipFound Found() {
    return [this](const Chip& chip) { chips.push_back(chip); };
  }
};

// A device image of the size given (sizeIndex) with one file, written as the window writes it.
std::string WriteSpiImage(const std::string& folder, int sizeIndex, int64_t fileBytes = 200000) {
  DeviceSettings settings = SmallSpiDevice();
  settings.sizeIndex = sizeIndex;
  settings.blockIndex = 3;  // "4 KBytes"
  const std::string source = WriteFileOfSize(folder + "/song.bin", fileBytes, 7);
  // The path is the same for every call in one folder, which is why the tests that loop over cases
  // remove the image after each one.
  const std::string image = folder + "/device.img";
  WriteThreeFiles(image, settings, {source});
  return image;
}

// Positions in the device's list of sizes, to be passed with the matching byte count. The indexes
// used in these tests fit 128 KiB shifted left by the index minus 8: 8 is 128 KiB, 12 is 2 MiB and
// 13 is 4 MiB.
constexpr int kSize4M = 13, kSize8M = 14, kSize16M = 15;

class BurnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const FlashromLookup lookup = FindFlashrom("", kThisProgram);
    // The skip returns from SetUp at once, so the test body does not run and folder_ stays empty.
    if (!lookup.problem.ok()) GTEST_SKIP() << lookup.problem.message;
    flashrom_ = lookup.flashrom;
    folder_ = MakeUniqueFolder(std::filesystem::temp_directory_path(), "burner-").string();
    // Only the path is set; a test that needs old content in the chip writes the file itself.
    chipFile_ = folder_ + "/chip.bin";
  }
  void TearDown() override {
    // TearDown also runs after a skip, when there is no folder to remove.
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // The dummy programmer emulating chip, its content in chipFile_.
  std::string Programmer(const std::string& chip) const {
    // Since chip lands in the middle of the string, it can carry more parameters:
    // "W25Q128FV,hwwp=yes" becomes "dummy:emulate=W25Q128FV,hwwp=yes,image=" and the path.
    return "dummy:emulate=" + chip + ",image=" + chipFile_;
  }
  // Each call makes a new Burner but shares progress_, so a test that burns twice finds the
  // records of both burns there.
  BurnResult Burn(const std::string& image, int64_t deviceBytes, const std::string& chip,
                  const std::string& chipName = "", bool allowLarger = false,
                  os::ProcessStarter& processes = os::SystemProcesses()) {
    BurnRequest request;
    request.imagePath = image;
    request.deviceBytes = deviceBytes;
    request.programmer = Programmer(chip);
    request.chipName = chipName;
    request.allowLargerChip = allowLarger;
    request.chipFound = progress_.Found();
    return Burner(flashrom_, processes).Burn(request, progress_);
  }
  // The image followed by erased bytes up to size: what a chip of that size must hold.
  static std::vector<uint8_t> Padded(const std::string& image, int64_t size) {
    std::vector<uint8_t> bytes = ReadFileBytes(image);
    // resize would also cut a longer image, so size must not be below the image's own length.
    bytes.resize(size_t(size), 0xFF);
    return bytes;
  }

  Flashrom flashrom_;
  std::string folder_, chipFile_;
  RecordingProgress progress_;
};

TEST_F(BurnerTest, BurnsTheImageAndErasesTheRestOfTheChip) {
  const std::string image = WriteSpiImage(folder_, kSize16M);
  // With old content over the whole 16 MiB, a tail that the burn failed to erase would differ from
  // the 0xFF padding.
  WriteFileBytes(chipFile_, Pattern(16 << 20, 3));  // a chip that held something else
  const BurnResult result = Burn(image, 16 << 20, "W25Q128FV");
  ASSERT_TRUE(result.problem.ok()) << result.problem.message;
  const std::vector<uint8_t> expected = Padded(image, 16 << 20);
  EXPECT_TRUE(ReadFileBytes(chipFile_) == expected);
  // The hash covers the whole chip, padding included, and not just the image file.
  EXPECT_EQ(result.sha256, Sha256Hex(expected.data(), expected.size()));
  EXPECT_EQ(result.bytes, 16 << 20);
  ASSERT_EQ(progress_.chips.size(), 1u);
  // The programmer is told to emulate W25Q128FV, but the name reported is that of flashrom's
  // definition.
  EXPECT_EQ(progress_.chips[0].name, "W25Q128.V");
  // Progress at least every 64 KiB of the chip while it is written, up to its end.
  int64_t previous = 0, longestStep = 0;
  for (const auto& [step, done] : progress_.shown) {
    if (step != ProgressPhase::writingChip) continue;
    // The first report is measured from zero, so a late start counts as a long step too. Steps of
    // at most 64 KiB over 16 MiB mean at least 256 reports.
    longestStep = std::max(longestStep, done - previous);
    previous = done;
  }
  EXPECT_EQ(previous, 16 << 20);
  EXPECT_LE(longestStep, 64 << 10);
  EXPECT_NE(result.Summary().find("W25Q128.V"), std::string::npos);
}

// The chip's size against the device the image was made for, decided before anything is
// written: the chip's content stays as it was.
TEST_F(BurnerTest, RefusesAChipOfAnotherSizeBeforeWriting) {
  // The first two cases differ only in the name: without one the definitions are ambiguous, and
  // with one the 8 MiB chip goes on to the size check and is too small for 16 MiB. The last case
  // shows that allowing a larger chip does not excuse a smaller one, 128 KiB against 4 MiB.
  struct Case {
    const char* chip;
    const char* chipName;
    int sizeIndex;
    int64_t deviceBytes;
    bool allowLarger;
    BurnFailure failure;
  } cases[] = {
      {"MX25L6436", "", kSize16M, 16 << 20, false, BurnFailure::chipAmbiguous},
      {"MX25L6436", "MX25L6405", kSize16M, 16 << 20, false, BurnFailure::chipTooSmall},
      {"W25Q128FV", "", kSize4M, 4 << 20, false, BurnFailure::chipLarger},
      {"M25P10.RES", "", kSize4M, 4 << 20, true, BurnFailure::chipTooSmall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " " + c.chipName);
    const std::string image = WriteSpiImage(folder_, c.sizeIndex);
    const std::vector<uint8_t> before = Pattern(16 << 20, 5);
    WriteFileBytes(chipFile_, before);
    const BurnResult result = Burn(image, c.deviceBytes, c.chip, c.chipName, c.allowLarger);
    EXPECT_EQ(result.problem.failure, c.failure) << result.problem.message;
    EXPECT_FALSE(result.problem.chipTouched);
    const std::vector<uint8_t> after = ReadFileBytes(chipFile_);
    // Compared over the length of the file as it is now, so a file that comes back at the chip's
    // own size, below 16 MiB, still matches the start of the pattern.
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
    std::filesystem::remove(image);
  }
}

TEST_F(BurnerTest, SeveralMatchingDefinitionsAreListed) {
  // The image is made for 8 MiB, the size of these chips, so the ambiguity is all that stands in
  // the way and naming one definition lets the same burn succeed.
  const std::string image = WriteSpiImage(folder_, kSize8M);
  const BurnResult result = Burn(image, 8 << 20, "MX25L6436");
  ASSERT_EQ(result.problem.failure, BurnFailure::chipAmbiguous);
  EXPECT_EQ(result.candidates.size(), 4u);
  EXPECT_NE(result.problem.message.find("MX25L6405D"), std::string::npos);
  EXPECT_TRUE(Burn(image, 8 << 20, "MX25L6436", "MX25L6405D").problem.ok());
}

TEST_F(BurnerTest, BurnsALargerChipWhenAllowed) {
  const std::string image = WriteSpiImage(folder_, kSize4M);
  // The same chip and device size are refused as chipLarger when the last argument is false. Here
  // the chip must hold the image and then 0xFF up to 16 MiB.
  const BurnResult result = Burn(image, 4 << 20, "W25Q128FV", "", true);
  ASSERT_TRUE(result.problem.ok()) << result.problem.message;
  EXPECT_TRUE(ReadFileBytes(chipFile_) == Padded(image, 16 << 20));
}

TEST_F(BurnerTest, BurnsChipsOfEverySizeItIsMadeFor) {
  struct Case {
    const char* chip;
    int sizeIndex;
    int64_t bytes;
  } cases[] = {
      {"SST25VF032B", kSize4M, 4 << 20},
      {"M25P10.RES", 8, 128 << 10},
      {"VARIABLE_SIZE,size=2097152", 12, 2 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    // Otherwise the 4 MiB left by the first case would be the starting content of the 128 KiB
    // chip.
    std::filesystem::remove(chipFile_);
    // The default file of 200000 bytes would not fit the smallest device here, which has 131072.
    const std::string image = WriteSpiImage(folder_, c.sizeIndex, 20000);
    const BurnResult result = Burn(image, c.bytes, c.chip);
    ASSERT_TRUE(result.problem.ok()) << result.problem.message;
    EXPECT_TRUE(ReadFileBytes(chipFile_) == Padded(image, c.bytes));
    std::filesystem::remove(image);
  }
}

TEST_F(BurnerTest, NamesAWriteProtectedChip) {
  const std::string image = WriteSpiImage(folder_, kSize16M);
  const BurnResult result = Burn(image, 16 << 20, "W25Q128FV,hwwp=yes,spi_status=0x9c");
  EXPECT_EQ(result.problem.failure, BurnFailure::writeProtected);
  EXPECT_NE(result.problem.message.find("write-protected"), std::string::npos);
  EXPECT_NE(result.problem.message.find("not changed"), std::string::npos);
}

// Processes as the system starts them, but once flashrom has written the chip, one byte of the
// emulated chip changes before it is read back.
class ChipChangedAfterWriting : public os::ProcessStarter {
 public:
  ChipChangedAfterWriting(std::string chipFile, int64_t offset)
      : chipFile_(std::move(chipFile)), offset_(offset) {}
  std::error_code Start(const std::string& path, const std::vector<std::string>& arguments,
                        std::unique_ptr<os::RunningProgram>& running) override {
    std::error_code error = os::ProcessStarter::Start(path, arguments, running);
    // Only the writing run carries -w, so the other runs of the same burn pass through unwrapped.
    const bool writes = std::find(arguments.begin(), arguments.end(), "-w") != arguments.end();
    // The wrapper takes over the running program and refers back to this starter, which must live
    // until that program has been waited for.
    if (!error && writes) running = std::make_unique<Changing>(std::move(running), *this);
    return error;
  }

 private:
  struct Changing : os::RunningProgram {
    Changing(std::unique_ptr<os::RunningProgram> inner, ChipChangedAfterWriting& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    bool ReadOutput(std::string& text, std::chrono::milliseconds wait) override {
      return inner_->ReadOutput(text, wait);
    }
    void Stop() override { inner_->Stop(); }
    os::ProgramEnd Wait() override {
      const os::ProgramEnd end = inner_->Wait();
      // Done after the program has ended, since flashrom could still overwrite the file before
      // that, and before Wait returns, so that the read that follows sees the change.
      PokeByte(owner_.chipFile_, owner_.offset_, 0x00);
      return end;
    }
    std::unique_ptr<os::RunningProgram> inner_;
    ChipChangedAfterWriting& owner_;
  };
  std::string chipFile_;
  int64_t offset_;
};

TEST_F(BurnerTest, NamesTheAddressWhereTheChipReadBackDiffers) {
  const std::string image = WriteSpiImage(folder_, kSize4M);
  // The address lies below the chip's 4 MiB (0x400000). An erased byte is 0xFF, so the 0x00 put
  // there is sure to differ.
  ChipChangedAfterWriting processes(chipFile_, 0x2a5f13);  // in the erased part
  const BurnResult result = Burn(image, 4 << 20, "SST25VF032B", "", false, processes);
  EXPECT_EQ(result.problem.failure, BurnFailure::readBackDiffers);
  EXPECT_EQ(result.problem.address, 0x2a5f13);
  EXPECT_NE(result.problem.message.find("0x2a5f13"), std::string::npos);
  // A chip that failed the comparison gets no hash, so none can be taken for that of a good burn.
  EXPECT_TRUE(result.sha256.empty());
}

TEST_F(BurnerTest, AStoppedBurnSaysTheChipIsPartlyWritten) {
  const std::string image = WriteSpiImage(folder_, kSize16M);
  // Reached a sixteenth of the way through the 16 MiB chip, so the stop falls within the write.
  progress_.stopAt = [](int64_t written) { return written >= (1 << 20); };
  const BurnResult result = Burn(image, 16 << 20, "W25Q128FV");
  EXPECT_EQ(result.problem.failure, BurnFailure::stopped);
  EXPECT_TRUE(result.problem.chipTouched);
  EXPECT_NE(result.problem.message.find("partly written"), std::string::npos);
  // Nothing was read back after the stop.
  for (const auto& [step, done] : progress_.shown) EXPECT_NE(step, ProgressPhase::readingChipBack);
}

TEST_F(BurnerTest, ReadsAChipIntoANewFileOnly) {
  // The content has exactly the size of the emulated chip, 4 MiB, so the file read must equal it
  // from end to end.
  const std::vector<uint8_t> content = Pattern(4 << 20, 9);
  WriteFileBytes(chipFile_, content);
  ReadRequest request;
  request.outputPath = folder_ + "/read.bin";
  request.programmer = Programmer("SST25VF032B");
  const ReadResult result = Burner(flashrom_).ReadChip(request, progress_);
  ASSERT_TRUE(result.problem.ok()) << result.problem.message;
  EXPECT_TRUE(ReadFileBytes(request.outputPath) == content);
  EXPECT_EQ(result.sha256, Sha256Hex(content.data(), content.size()));
  // The same request again: the output file now exists, and that alone must make the read fail.
  const ReadResult again = Burner(flashrom_).ReadChip(request, progress_);
  EXPECT_EQ(again.problem.failure, BurnFailure::fileFailed);
  EXPECT_NE(again.problem.message.find("none is replaced"), std::string::npos);
}

TEST_F(BurnerTest, NamesTheProgrammersFailures) {
  // Each case fails at a different point: no chip answers, the programmer's name is unknown, its
  // USB device is absent, or its serial port does not exist. The ch341a_spi case needs a machine
  // with no such programmer plugged in.
  struct Case {
    const char* programmer;
    BurnFailure failure;
    const char* words;
  } cases[] = {
      {"dummy", BurnFailure::chipNotFound, "no chip does"},
      {"nosuchprogrammer", BurnFailure::programmerUnknown, "knows no programmer"},
      {"ch341a_spi", BurnFailure::programmerNotFound, "not plugged in"},
      {"serprog:dev=/dev/ttyNOSUCH:115200", BurnFailure::programmerNotFound, "not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programmer);
    const Detection detection = Burner(flashrom_).Detect(c.programmer, "", progress_);
    EXPECT_EQ(detection.problem.failure, c.failure);
    EXPECT_NE(detection.problem.message.find(c.words), std::string::npos)
        << detection.problem.message;
  }
  // The chip is there this time; it is the name asked for that flashrom has no definition of,
  // which must not be reported as chipNotFound.
  const Detection unknownChip =
      Burner(flashrom_).Detect(Programmer("W25Q128FV"), "NOSUCH", progress_);
  EXPECT_EQ(unknownChip.problem.failure, BurnFailure::chipUnknownName);
}

}  // namespace
}  // namespace imagegen::burn
