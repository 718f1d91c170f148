// imagegen-cli burn and read-chip: an image onto an SPI flash chip, and a chip into a file,
// through a USB programmer that flashrom drives.
#include "burn/burner.h"
#include "burn/chip_bytes.h"
#include "burn/flashrom_failure.h"
#include "burn/image_for_burning.h"
#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/reading_settings.h"
#include "cli/terminal_progress.h"
#include "model/errors.h"
#include "model/path_text.h"
#include "os/interrupt.h"

namespace imagegen::cli {

namespace {

// What both commands read from their arguments. After ReadChipRequest, path and programmer are not
// empty; chipName and flashromPath stay empty when their options were not given.
struct ChipRequest {
  std::string path;  // the image to burn, or the file to read the chip into
  std::string programmer;
  std::string chipName;
  std::string flashromPath;
  bool allowLargerChip = false;
};

// One parser for both commands: burning changes only the usage text and whether
// --allow-larger-chip is known, so read-chip refuses that option as unknown. The required values
// are tested after the loop, which leaves the order of file and options free. An option given
// twice keeps its last value.
ChipRequest ReadChipRequest(ArgumentReader& args, const char* command, bool burning) {
  ChipRequest request;
  const std::string usage =
      std::string(command) + (burning ? " IMAGE" : " OUT") + " --programmer NAME[:PARAMS]";
  bool optionsEnded = false;
  while (!args.done()) {
    const std::string word = args.Take();
    if (!optionsEnded && word == "--") {
      // From here on each word is taken as the file, so "-- -a.img" names a file that begins with
      // a dash.
      optionsEnded = true;
    } else if (!optionsEnded && word == "--programmer") {
      request.programmer = args.TakeValue(word);
    } else if (!optionsEnded && word == "--chip") {
      request.chipName = args.TakeValue(word);
    } else if (!optionsEnded && word == "--flashrom") {
      request.flashromPath = args.TakeValue(word);
    } else if (!optionsEnded && burning && word == "--allow-larger-chip") {
      request.allowLargerChip = true;
    } else if (!optionsEnded && !word.empty() && word[0] == '-') {
      // A lone "-" ends here too, so it cannot stand for standard input or output.
      throw UsageError("unknown option '" + word + "' for " + command);
    } else if (request.path.empty()) {
      // An empty word leaves path empty and is reported below as a missing file.
      request.path = word;
    } else {
      throw UsageError(std::string(command) + " takes one file, but '" + word + "' follows it");
    }
  }
  if (request.path.empty()) throw UsageError(std::string(command) + " needs a file: " + usage);
  if (request.programmer.empty())
    throw UsageError(std::string(command) +
                     " needs the programmer, as flashrom names it: --programmer ch341a_spi");
  return request;
}

// Progress on the terminal's bar, in KiB of the chip; Ctrl+C stops the run.
class TerminalBurnProgress : public ProgressSink {
 public:
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
    // A new phase ends the bar of the one before. phase_ starts as detectingChip, so a run that
    // begins with that phase has no bar to end.
    if (phase != phase_) terminal_.EndProgress();
    phase_ = phase;
    // The shift rounds down to whole KiB: 1536 bytes done show as 1.
    terminal_.ShowProgress(PhaseName(phase), done, total,
                           std::to_string(done >> 10) + "/" + std::to_string(total >> 10) + " KiB");
  }
  bool StopAsked() override { return os::InterruptRequested(); }
  // Shows the chip found on a line of its own.
  burn::ChipFound ChipFound() {
    // The callback keeps a pointer to this object, so the object must outlive the request that
    // holds the callback. The bar is ended first, or the text would land on its line.
    return [this](const burn::Chip& chip) {
      terminal_.EndProgress();
      Print("Found chip: %s\n", burn::ChipText(chip).c_str());
    };
  }
  void End() { terminal_.EndProgress(); }

 private:
  TerminalProgress terminal_;
  ProgressPhase phase_ = ProgressPhase::detectingChip;
};

// This program's file name on Windows, where flashrom.exe may be put beside it.
constexpr char kThisProgram[] = "imagegen-cli.exe";

// Finds flashrom and says which, or why none will do.
bool FindFlashrom(const std::string& givenPath, burn::Flashrom& flashrom) {
  // flashrom is set only on success; on false the caller must not use it, and the reason has been
  // printed.
  const burn::FlashromLookup lookup = burn::FindFlashrom(givenPath, kThisProgram);
  if (!lookup.problem.ok()) {
    PrintError(lookup.problem.message);
    return false;
  }
  flashrom = lookup.flashrom;
  Print("flashrom: %s (version %s)\n", PrintablePath(flashrom.path).c_str(),
        flashrom.version.c_str());
  return true;
}

// Prints the problem and gives the exit code, so a command can end with a single return.
int Failed(const burn::BurnProblem& problem) {
  PrintError(problem.message);
  return 1;
}

}  // namespace

// Goes through its gates in order: a sound image, made for SPI, then a usable flashrom. Each one
// that fails prints its reason and returns 1 before a Burner exists. Bad arguments leave by
// UsageError instead.
int RunBurn(ArgumentReader& args) {
  const ChipRequest request = ReadChipRequest(args, "burn", true);
  // The image is checked as verify checks it, and an image that is not sound never reaches
  // the programmer.
  const FoundSettings found = SettingsForReading(request.path, {});
  CheckOptions options;
  // Set when the settings search could not account for the boot code, so the check is not asked to
  // match it against a file that nobody named.
  options.bootContentFromImage = found.bootCodeUnnamed;
  TerminalProgress terminal;
  // Without sources, plan or decoding, the image is judged by its own contents and the songs are
  // not played through.
  if (CheckWrittenImage(request.path, found.settings, std::nullopt, terminal, nullptr, false,
                        options) != 0) {
    PrintError(
        "Not burned: the image is not sound (see above); nothing was sent to the "
        "programmer.");
    return 1;
  }
  // Tested after the check, so a damaged NAND image is reported as unsound and not as the wrong
  // kind.
  if (found.settings.memoryKind != MemoryKind::spi) {
    PrintError(
        "Not burned: the image was made for NAND flash, which goes to a NAND programmer "
        "with its spare copy; write the image for SPI flash to burn it onto an SPI chip.");
    return 1;
  }
  burn::Flashrom flashrom;
  if (!FindFlashrom(request.flashromPath, flashrom)) return 1;
  burn::BurnRequest burnRequest;
  burnRequest.imagePath = request.path;
  // The size comes from the settings found, not from the length of the file, and is compared with
  // the chip's size after the burn.
  burnRequest.deviceBytes = burn::DeviceBytes(found.settings);
  burnRequest.programmer = request.programmer;
  burnRequest.chipName = request.chipName;
  burnRequest.allowLargerChip = request.allowLargerChip;
  // Needed before the burn starts, because StopAsked learns of Ctrl+C through this watch.
  os::WatchInterrupt();
  TerminalBurnProgress progress;
  burnRequest.chipFound = progress.ChipFound();
  const burn::BurnResult result = burn::Burner(flashrom).Burn(burnRequest, progress);
  // Ended on success and failure alike, before either prints its message.
  progress.End();
  if (!result.problem.ok()) return Failed(result.problem);
  // An image for 16777216 bytes on a chip of 33554432 prints this note; on a chip of equal size
  // nothing is said.
  if (result.chip.bytes > burnRequest.deviceBytes)
    Print(
        "The volume uses the first %lld bytes, the device size the image was made for; the "
        "rest of the chip is erased.\n",
        static_cast<long long>(burnRequest.deviceBytes));
  Print("%s\n", result.Summary().c_str());
  return 0;
}

// Has no image to check and so no device size to pass on; otherwise it follows the same steps as
// RunBurn once flashrom is found.
int RunReadChip(ArgumentReader& args) {
  const ChipRequest request = ReadChipRequest(args, "read-chip", false);
  burn::Flashrom flashrom;
  if (!FindFlashrom(request.flashromPath, flashrom)) return 1;
  burn::ReadRequest readRequest;
  readRequest.outputPath = request.path;
  readRequest.programmer = request.programmer;
  readRequest.chipName = request.chipName;
  os::WatchInterrupt();
  TerminalBurnProgress progress;
  readRequest.chipFound = progress.ChipFound();
  const burn::ReadResult result = burn::Burner(flashrom).ReadChip(readRequest, progress);
  progress.End();
  if (!result.problem.ok()) return Failed(result.problem);
  Print("%s into %s\n", result.Summary().c_str(), PrintablePath(request.path).c_str());
  return 0;
}

}  // namespace imagegen::cli

namespace imagegen::cli {

// A difference is a result and returns 1; a file that cannot be read or is too long throws. Both
// files are held in memory whole.
int CompareChipWithImage(const std::string& chipPath, const std::string& imagePath) {
  constexpr int64_t kLargestChip = int64_t(1) << 30;
  std::vector<uint8_t> chip, image;
  bool tooLong = false;
  for (const std::string* path : {&chipPath, &imagePath}) {
    // The pointers are compared, not the texts, so the two buffers are told apart even when both
    // paths are the same.
    std::vector<uint8_t>& bytes = path == &chipPath ? chip : image;
    if (std::error_code error = burn::ReadWholeFile(*path, kLargestChip, bytes, tooLong))
      throw FileError(error, *path);
    if (tooLong) throw UserError(PrintablePath(*path) + " is longer than any chip (1 GiB)");
  }
  // Negative means no difference. Zero is a real one, at the very first byte, hence the test with
  // >=.
  const int64_t difference = burn::FirstDifferenceFromPadded(image, chip);
  if (difference >= 0) {
    Print("FAULT: %s differs from %s, the rest erased, first at address %s.\n",
          PrintablePath(chipPath).c_str(), PrintablePath(imagePath).c_str(),
          burn::AddressText(difference).c_str());
    return 1;
  }
  Print("OK: %s holds %s, the rest of its %lld bytes erased.\n", PrintablePath(chipPath).c_str(),
        PrintablePath(imagePath).c_str(), static_cast<long long>(chip.size()));
  return 0;
}

}  // namespace imagegen::cli
