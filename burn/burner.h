// Burning an image onto an SPI flash chip through a USB programmer, reading a chip into a file,
// and finding which chip is there, by running the flashrom program and reading what it says.
// Every step is checked with this program's own eyes: the chip is read back and compared with
// the bytes meant for it. Answers come back as values; progress goes through a sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "burn/burn_problem.h"
#include "burn/flashrom_finder.h"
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

// The steps of a long operation, in the order they come.
enum class BurnStep {
  detecting,    // flashrom looks for the programmer and the chip
  writing,      // the chip is erased and written, block by block
  readingBack,  // the chip is read back whole
  comparing,    // what was read is compared with the bytes meant for the chip
  reading,      // read-chip: the chip is read into the file
};
// "Detecting", "Writing", "Reading back", "Comparing", "Reading"
const char* BurnStepText(BurnStep step);

// Where the progress goes. Show is called at least once for every 64 KiB of the chip while it
// is written; done and total are bytes of the chip (total 0 while it is not known yet).
// StopRequested is asked as often, and between every piece of flashrom's output: true ends
// flashrom's run at once (the result then says stopped, and whether the chip was touched).
// ShowChip tells the chip found, once, before anything is written to it or read from it.
class BurnProgress {
 public:
  virtual ~BurnProgress() = default;
  virtual void Show(BurnStep /*step*/, int64_t /*done*/, int64_t /*total*/) {}
  virtual void ShowChip(const Chip& /*chip*/) {}
  virtual bool StopRequested() { return false; }
};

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
                   BurnProgress& progress);
  // Writes the image, the rest of the chip erased (0xFF), in one flashrom run; reads the whole
  // chip back and compares it with those bytes. The image must have been checked as sound
  // before: this call does not read its volume.
  BurnResult Burn(const BurnRequest& request, BurnProgress& progress);
  // Reads the whole chip into request.outputPath, which must not exist yet.
  ReadResult ReadChip(const ReadRequest& request, BurnProgress& progress);

  const Flashrom& flashrom() const { return flashrom_; }

 private:
  Flashrom flashrom_;
  os::ProcessStarter& processes_;
};

}  // namespace imagegen::burn
