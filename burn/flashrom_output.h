// What flashrom 1.3 says, read piece by piece as it says it: the chips it found, each erase
// block as it is done (the progress of a write), and the words of its failures. The output
// comes from another program and is read as outside bytes: any text is taken, and what is not
// understood is only kept as the last lines to show.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace imagegen::burn {

struct FoundChip {
  std::string vendor;
  std::string name;
  int64_t bytes = 0;
};

struct FlashromFacts {
  std::vector<FoundChip>
      chips;  // "Found <vendor> flash chip "<name>" (<n> kB, <bus>) on <programmer>."
  bool severalMatch = false;          // "Multiple flash chip definitions match ..."
  bool noChip = false;                // "No EEPROM/flash device found."
  bool programmerFailed = false;      // "Error: Programmer initialization failed."
  std::string programmerCause;        // the line before that one: the programmer's own words
  bool unknownProgrammer = false;     // "Error: Unknown programmer ..." or a parameter refused
  bool unknownChipName = false;       // "Error: Unknown chip '...' specified."
  bool writeProtected = false;        // protection that could not be lifted, or a range refused
  bool writeFailed = false;           // "Erase/write failed", "FAILED!"
  bool chipUnchanged = false;         // after a failure: "... apparently didn't do anything."
  bool unknownState = false;          // after a failure: "Your flash chip is in an unknown state."
  bool deviceLost = false;            // the USB or serial link broke while talking to the chip
  int64_t failedAddress = -1;         // "... at address 0x..."
  bool eraseWriteDone = false;        // "Erase/write done."
  bool readDone = false;              // "Reading flash... done."
  bool noOperation = false;           // "No operations were specified." (a probe that ended well)
  int64_t blocksDone = 0;             // the end of the highest erase block reported done, + 1
  std::deque<std::string> lastLines;  // the last lines said, probing lines left out
};

class FlashromOutputReader {
 public:
  // Called with blocksDone each time it grows, so that progress can be shown block by block
  // however many blocks one piece of output holds.
  std::function<void(int64_t)> onBlockDone;

  // Takes the next piece of output; pieces may end anywhere, even inside a word.
  void Take(std::string_view piece);
  // The output has ended: a last line without its line end is taken as it is.
  void Finish();
  const FlashromFacts& facts() const { return facts_; }
  // The last lines said, one after another, for a failure that no fact names.
  std::string LastLines(size_t count) const;

 private:
  void TakeLine(std::string_view line);
  void TakeBlocks();

  FlashromFacts facts_;
  std::string line_;          // the line so far
  size_t blocksScanned_ = 0;  // how much of line_ has been searched for erase blocks
};

// "0x000000-0x000fff:W" at text: true, with the block's last address, when it is one.
bool ReadEraseBlock(std::string_view text, int64_t& first, int64_t& last, char& state);

}  // namespace imagegen::burn
