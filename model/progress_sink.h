// How long work tells the one who runs it how far it has come, and learns whether the user asked
// it to stop. The work speaks in its own terms: which phase runs, which item of how many (a file
// of the list, a song of an image), and the units done out of the phase's total. What a face makes
// of that (a title on the task bar, a bold line, a bar, a line on the terminal) is its own affair.
#pragma once

#include <cstdint>

namespace imagegen {

// The long operations that report their progress.
enum class ProgressPhase {
  addingFiles,         // files measured and taken into the image list, one by one
  writingImage,        // the files' data copied into the image
  writingSpareCopy,    // the image copied into the form with spare areas
  verifying,           // an image read back and compared with the sources or its dump's marks
  verifyingSpareCopy,  // the spare copy beside an image compared with the image
  extracting,          // the files of an image copied out into a folder
  decoding,            // the songs of an image decoded to their ends
  // Burning through a programmer; done and total are bytes of the chip (total 0 while the chip
  // is not known yet).
  detectingChip,    // flashrom looks for the programmer and the chip on it
  writingChip,      // the chip erased and written, block by block
  readingChipBack,  // the chip read back whole after it was written
  comparingChip,    // what was read back compared with the bytes meant for the chip
  readingChip,      // a chip read into a file
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // The phase began its item-th item of count (both from 1). A phase without items steps once,
  // as item 1 of 0, when it begins.
  virtual void Step(ProgressPhase /*phase*/, int /*item*/, int /*count*/) {}
  // Units done so far out of the phase's expected total; called often, so it must be cheap.
  virtual void Progress(ProgressPhase /*phase*/, int64_t /*done*/, int64_t /*total*/) {}
  // Whether the user asked the work to stop; work that can stop asks between its steps.
  virtual bool StopAsked() { return false; }
};

// For work that nobody watches: shows nothing and never stops.
inline ProgressSink& NoProgress() {
  static ProgressSink none;
  return none;
}

}  // namespace imagegen
