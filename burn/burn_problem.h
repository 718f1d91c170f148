// Why burning, reading or finding a chip did not succeed, as a value the face shows as it is:
// the kind, for a face that reacts to it (a window asks before a larger chip), and the
// message, the user's words with what to do.
#pragma once

#include <cstdint>
#include <string>

namespace imagegen::burn {

enum class BurnFailure {
  none,
  flashromMissing,         // no flashrom where it was looked for
  flashromUnknown,         // a flashrom whose messages this program does not know
  programmerUnknown,       // flashrom has no programmer of that name, or a parameter is wrong
  programmerNotFound,      // nothing answers where the programmer should be: not plugged in
  programmerNoPermission,  // it is there, but this user may not open it
  programmerNoDriver,      // Windows: it is there, without the WinUSB driver
  programmerLost,          // it stopped answering midway: unplugged, or a loose contact
  chipNotFound,            // the programmer answers, but no chip does
  chipAmbiguous,           // several chip definitions match: name one (the candidates)
  chipUnknownName,         // the chip name given is none that flashrom knows
  chipTooSmall,            // the chip is smaller than the image's device
  chipLarger,              // larger than the image's device, and that was not allowed
  writeProtected,          // the chip's status register protects it
  writeFailed,             // erasing or writing failed (at address when known)
  readBackDiffers,         // the chip does not hold the bytes written (first one at address)
  imageUnsound,            // the image failed its check: nothing was burned
  stopped,                 // the user stopped the run
  fileFailed,              // a file of ours could not be made, read or written
  flashromFailed,          // flashrom failed in a way not named above (its words in message)
};

struct BurnProblem {
  BurnFailure failure = BurnFailure::none;
  std::string message;   // what went wrong and what to do, one or a few sentences
  int64_t address = -1;  // the chip address at fault, when one is known
  // The chip may no longer hold what it held before: a write began and did not end well.
  bool chipTouched = false;
  bool ok() const { return failure == BurnFailure::none; }
};

}  // namespace imagegen::burn
