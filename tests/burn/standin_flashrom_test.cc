// The burner and the process seam against the stand-in flashrom, which answers with the real
// one's recorded words: on Windows (under wine, where no flashrom runs) the only flashrom there
// is, and on Linux the same cases. The stand-in sits in a folder whose name holds spaces and
// letters of other scripts, so that every start goes through the quoting of paths. Ctrl+C is
// pressed in the command line's own terminal (on Windows its own console), as a user would.
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

#include "burn/burner.h"
#include "os/process.h"
#include "test_support.h"

namespace imagegen::burn {
namespace {

using namespace imagegen::test;

// The program that looks for flashrom, as the command line names itself.
constexpr char kThisProgram[] = "imagegen-cli.exe";

// The process of that id has ended (and, on Linux, been waited for).
bool ProcessIsGone(const std::string& idText) {
  if (idText.empty()) return false;
#ifdef _WIN32
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::stoul(idText)));
  if (!process) return true;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
#else
  return ::kill(pid_t(std::stol(idText)), 0) != 0;
#endif
}

struct StoppingProgress : ProgressSink {
  int64_t written = 0, shown = 0;
  int64_t stopAfter = -1;
  void Progress(ProgressPhase phase, int64_t done, int64_t) override {
    if (phase == ProgressPhase::writingChip) written = done;
    ++shown;
  }
  bool StopAsked() override { return stopAfter >= 0 && written >= stopAfter; }
};

class StandinFlashromTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeUniqueFolder(std::filesystem::temp_directory_path(), "standin-").string();
    const std::filesystem::path programFolder = Utf8Path(folder_ + "/flash rom Ünï 名前");
    std::filesystem::create_directory(programFolder);
    const std::filesystem::path program =
        programFolder / std::filesystem::path(IMAGEGEN_STANDIN_FLASHROM).filename();
    std::filesystem::copy_file(IMAGEGEN_STANDIN_FLASHROM, program);
    const std::u8string text = program.u8string();
    flashromPath_ = std::string(text.begin(), text.end());
    chipFile_ = folder_ + "/chip Ü 名.bin";
  }
  void TearDown() override { std::filesystem::remove_all(Utf8Path(folder_)); }

  std::string Programmer(const std::string& chip) const {
    return "dummy:emulate=" + chip + ",image=" + chipFile_;
  }

  std::string folder_, flashromPath_, chipFile_;
};

TEST_F(StandinFlashromTest, ArgumentsArriveWhole) {
  std::unique_ptr<os::RunningProgram> program;
  const std::vector<std::string> arguments = {
      "--arguments", "two words", "Ünïcödé 名前", "a\"quote", "trailing\\", "back\\\\\"slash", ""};
  ASSERT_FALSE(os::StartProgram(flashromPath_, arguments, program));
  std::string text;
  while (program->ReadOutput(text, std::chrono::milliseconds(2000))) {
  }
  for (size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
  EXPECT_EQ(text, "[two words]\n[Ünïcödé 名前]\n[a\"quote]\n[trailing\\]\n[back\\\\\"slash]\n[]\n");
  EXPECT_EQ(program->Wait().exitCode, 0);
}

TEST_F(StandinFlashromTest, IsTakenForFlashromByWhatItSaysAndDoes) {
  const FlashromLookup lookup = FindFlashrom(flashromPath_, kThisProgram);
  ASSERT_TRUE(lookup.problem.ok()) << lookup.problem.message;
  EXPECT_EQ(lookup.flashrom.path, flashromPath_);
}

// The command line names itself as the program to put flashrom.exe beside.
TEST_F(StandinFlashromTest, SaysWhatIsNeededWhenFlashromIsMissing) {
  const FlashromLookup lookup = FindFlashrom(folder_ + "/flashrom.exe", kThisProgram);
  EXPECT_EQ(lookup.problem.failure, BurnFailure::flashromMissing);
  std::unique_ptr<os::RunningProgram> cli;
  ASSERT_FALSE(os::StartProgram(IMAGEGEN_CLI,
                                {"read-chip", folder_ + "/chip.bin", "--programmer", "dummy",
                                 "--flashrom", folder_ + "/flashrom.exe"},
                                cli));
  std::string output;
  while (cli->ReadOutput(output, std::chrono::milliseconds(2000))) {
  }
  EXPECT_EQ(cli->Wait().exitCode, 1);
#ifdef _WIN32
  EXPECT_NE(output.find("a flashrom for Windows"), std::string::npos) << output;
  EXPECT_NE(output.find("beside imagegen-cli.exe,"), std::string::npos) << output;
  EXPECT_NE(output.find("WinUSB driver"), std::string::npos) << output;
#else
  EXPECT_NE(output.find("apt-get install flashrom"), std::string::npos) << output;
#endif
}

TEST_F(StandinFlashromTest, BurnsWithProgressAndStops) {
  const std::string image = WriteFileBytes(folder_ + "/image.img", Pattern(3 << 20, 2));
  BurnRequest request;
  request.imagePath = image;
  request.deviceBytes = 4 << 20;
  request.programmer = Programmer("SST25VF032B");
  StoppingProgress progress;
  const BurnResult result =
      Burner(FindFlashrom(flashromPath_, kThisProgram).flashrom).Burn(request, progress);
  ASSERT_TRUE(result.problem.ok()) << result.problem.message;
  std::vector<uint8_t> padded = ReadFileBytes(image);
  padded.resize(4 << 20, 0xFF);
  EXPECT_TRUE(ReadFileBytes(chipFile_) == padded);
  EXPECT_EQ(progress.written, 4 << 20);
  EXPECT_GE(progress.shown, (4 << 20) / (64 << 10));

  request.programmer = Programmer("SST25VF032B,slow=2");
  StoppingProgress stopping;
  stopping.stopAfter = 256 << 10;
  const BurnResult stopped =
      Burner(FindFlashrom(flashromPath_, kThisProgram).flashrom).Burn(request, stopping);
  EXPECT_EQ(stopped.problem.failure, BurnFailure::stopped);
  EXPECT_TRUE(stopped.problem.chipTouched);
  EXPECT_LT(stopping.written, 4 << 20);
}

TEST_F(StandinFlashromTest, NamesTheFailuresInTheUsersWords) {
  struct Case {
    std::string programmer;
    BurnFailure failure;
  } cases[] = {
      {"ch341a_spi", BurnFailure::programmerNotFound},
      {"dummy", BurnFailure::chipNotFound},
      {"nosuchprogrammer", BurnFailure::programmerUnknown},
      {Programmer("MX25L6436"), BurnFailure::chipAmbiguous},
  };
  const Burner burner(FindFlashrom(flashromPath_, kThisProgram).flashrom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programmer);
    EXPECT_EQ(Burner(burner).Detect(c.programmer, "", NoProgress()).problem.failure, c.failure);
  }
  BurnRequest request;
  request.imagePath = WriteFileBytes(folder_ + "/image.img", Pattern(100000, 2));
  request.deviceBytes = 16 << 20;
  request.programmer = Programmer("W25Q128FV,hwwp=yes,spi_status=0x9c");
  const BurnResult result = Burner(burner).Burn(request, NoProgress());
  EXPECT_EQ(result.problem.failure, BurnFailure::writeProtected);
}

// Ctrl+C while the command line burns: it ends flashrom (which here goes on as if it had not
// heard it) and tells the user what is left, as on Linux with the real flashrom. The command line
// is started as any program is, on Windows with a console of its own.
TEST_F(StandinFlashromTest, CtrlCInTheTerminalStopsTheBurnAndEndsFlashrom) {
  DeviceSettings settings = SmallSpiDevice();
  settings.sizeIndex = 13;  // "4 MBytes", the stand-in's SST25VF032B
  settings.blockIndex = 3;
  const std::string image = folder_ + "/device.img";
  WriteThreeFiles(image, settings, {WriteFileOfSize(folder_ + "/song.bin", 150000, 4)});
  const std::string idFile = folder_ + "/flashrom id.txt";
  std::unique_ptr<os::RunningProgram> cli;
  ASSERT_FALSE(os::StartProgram(
      IMAGEGEN_CLI,
      {"burn", image, "--programmer", Programmer("SST25VF032B,slow=20,ctrlc=" + idFile),
       "--flashrom", flashromPath_},
      cli));
  std::string output;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (cli->ReadOutput(output, std::chrono::milliseconds(500)))
    if (std::chrono::steady_clock::now() > until) {
      cli->Stop();  // rather than wait forever for a burn that Ctrl+C did not stop
      break;
    }
  const os::ProgramEnd end = cli->Wait();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(output.find("Stopped: the chip is left partly written"), std::string::npos) << output;
  EXPECT_TRUE(ProcessIsGone(ReadFileText(idFile))) << "flashrom is still running";
  // The stand-in writes the chip's file only when it finishes.
  EXPECT_FALSE(std::filesystem::exists(Utf8Path(chipFile_)));
}

}  // namespace
}  // namespace imagegen::burn
