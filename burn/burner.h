// Burning an image onto an SPI flash chip through a USB programmer, reading a chip into a file,
// and finding which chip is there, by running the flashrom program and reading what it says.
// Every step is checked with this program's own eyes: the chip is read back and compared with
// the bytes meant for it. Answers come back as values; progress goes through a sink.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "burn/burn_problem.h"
#include "burn/flashrom_finder.h"
#include "model/progress_sink.h"
#include "os/process.h"

namespace imagegen::burn {

// A chip definition that flashrom found on the programmer.
struct Chip {
  std::string vendor;  // "Winbond"
  std::string name;    // "W25Q128.V": what --chip (flashrom's -c) takes
  int64_t bytes = 0;
};
// "Winbond W25Q128.V, 16 MiB (16777216 bytes)"
std::string ChipText(const Chip& chip);
// The programmer's phases as both faces name them: "Detecting", "Writing", "Reading back",
// "Comparing", "Reading"; nullptr for a phase that is not the programmer's.
const char* ChipPhaseText(ProgressPhase phase);

// Progress goes through a ProgressSink, in the phases detectingChip, writingChip,
// readingChipBack, comparingChip and readingChip: each phase steps once as it begins, and its
// progress is reported at least once for every 64 KiB of the chip while it is written. StopAsked
// is asked as often, and between every piece of flashrom's output: true ends flashrom's run at
// once (the result then says stopped, and whether the chip was touched).

// Told the chip found, once, before anything is written to it or read from it.
using ChipFound = std::function<void(const Chip&)>;

// What Detect found.
struct Detection {
  BurnProblem problem;           // ok(), or why there is no one chip
  Chip chip;                     // the chip, when ok()
  std::vector<Chip> candidates;  // chipAmbiguous: the definitions that match; choose by name
};

struct BurnRequest {
  std::string imagePath;
  // The device size the image was made for, in bytes (DeviceBytes of the settings it was
  // checked with). A smaller chip is refused; a larger one only with allowLargerChip.
  int64_t deviceBytes = 0;
  std::string programmer;  // flashrom's NAME[:PARAMS]: "ch341a_spi", "serprog:dev=/dev/ttyUSB0"
  std::string chipName;    // empty: the one chip found
  bool allowLargerChip = false;
  ChipFound chipFound;  // may be empty
};

struct BurnResult {
  BurnProblem problem;
  Chip chip;                     // the chip found (also when refused for its size)
  std::vector<Chip> candidates;  // chipAmbiguous
  int64_t bytes = 0;             // the chip's bytes written and read back
  double seconds = 0;            // from the start of detection to the end of the comparison
  std::string sha256;            // of the chip's content as read back (64 hex digits)
  // The closing line: "Burned ... : chip, bytes, time, SHA-256"
  std::string Summary() const;
};

struct ReadRequest {
  std::string outputPath;  // a new file: an existing one is never replaced
  std::string programmer;
  std::string chipName;
  ChipFound chipFound;  // may be empty
};

struct ReadResult {
  BurnProblem problem;
  Chip chip;
  std::vector<Chip> candidates;
  int64_t bytes = 0;
  double seconds = 0;
  std::string sha256;
  // "Read ... : chip, bytes, time, SHA-256"
  std::string Summary() const;
};

// One flashrom program and the way processes are started. Each call runs flashrom anew and
// may be made from a worker thread; the sink is called on that thread.
class Burner {
 public:
  explicit Burner(Flashrom flashrom, os::ProcessStarter& processes = os::SystemProcesses());

  // Finds the chip on the programmer, or the definitions that match when there are several.
  // With chipName, only that definition is probed for.
  Detection Detect(const std::string& programmer, const std::string& chipName,
                   ProgressSink& progress);
  // Writes the image, the rest of the chip erased (0xFF), in one flashrom run; reads the whole
  // chip back and compares it with those bytes. The image must have been checked as sound
  // before: this call does not read its volume.
  BurnResult Burn(const BurnRequest& request, ProgressSink& progress);
  // Reads the whole chip into request.outputPath, which must not exist yet.
  ReadResult ReadChip(const ReadRequest& request, ProgressSink& progress);

  const Flashrom& flashrom() const { return flashrom_; }

 private:
  Flashrom flashrom_;
  os::ProcessStarter& processes_;
};

}  // namespace imagegen::burn
