/*
 * Turns what was gathered from one flashrom run into a single problem with advice for the user.
 * The causes are tested in a fixed order and the first that fits decides, so specific ones have to
 * stand before the general ones they may come with. A programmer that would not open is looked
 * into further, by the words of flashrom's complaint and by asking the system whether the USB
 * device is there. For a failed write, the state of the chip is added last.
 */
#include "burn/flashrom_failure.h"

#include <cstdio>

#include "os/usb_devices.h"

namespace imagegen::burn {

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

bool Has(const std::string& text, const char* words) {
  return text.find(words) != std::string::npos;
}

BurnProblem Problem(BurnFailure failure, std::string message, int64_t address = -1) {
  BurnProblem problem;
  problem.failure = failure;
  problem.message = std::move(message);
  problem.address = address;
  return problem;
}

// These texts are put after "could not be opened: " or inside a longer sentence, and the full stop
// is added there, so they begin in lower case and end without one.
const char* kNoPermissionLinux =
    "this user may not open it. Debian's flashrom package installs a udev rule that gives the "
    "group plugdev the USB programmers it knows: add yourself to that group (sudo adduser $USER "
    "plugdev), log in again, then unplug the programmer and plug it in again";
const char* kNoPermissionSerial =
    kWindows ? "another program holds the port open: close it, then try again"
             : "this user may not open the port: add yourself to the group dialout (sudo adduser "
               "$USER dialout) and log in again";
const char* kNoDriverWindows =
    "it has no WinUSB driver: install the WinUSB driver for the programmer (with a driver "
    "installer such as Zadig), then plug it in again";

// "Couldn't open device 1a86:5512." gives the device's USB numbers.
bool UsbNumbersIn(const std::string& cause, unsigned& vendor, unsigned& product) {
  // 12 is the length of "open device ". Both hexadecimal numbers must be read: "1a86:5512" gives
  // 0x1a86 and 0x5512, while a cause without the pair gives false.
  const size_t at = cause.find("open device ");
  return at != std::string::npos &&
         std::sscanf(cause.c_str() + at + 12, "%4x:%4x", &vendor, &product) == 2;
}

// Goes from the clearest sign to the vaguest: words of refused access, then USB numbers that can
// be looked up, then words for a missing device. A cause that fits none, an empty one included,
// gets the general advice at the end.
BurnProblem ProgrammerProblem(const FlashromRun& run, const std::string& programmer) {
  const std::string& cause = run.facts.programmerCause;
  const std::string start = "The programmer " + programmer + " could not be opened";
  const std::string said = " (flashrom said: " + cause + ")";
  const bool serial = Has(programmer, "serprog") || Has(programmer, "buspirate") ||
                      Has(programmer, "pony_spi") || Has(programmer, "/dev/tty");
  if (Has(cause, "Permission denied") || Has(cause, "Access denied") || Has(cause, "-8 ("))
    return Problem(BurnFailure::programmerNoPermission,
                   start + ": " + (serial ? kNoPermissionSerial : kNoPermissionLinux) + "." + said);
  unsigned vendor = 0, product = 0;
  if (UsbNumbersIn(cause, vendor, product)) {
    const std::optional<bool> present = os::UsbDevicePresent(uint16_t(vendor), uint16_t(product));
    // An empty optional equals neither true nor false, so when the system can't tell, both tests
    // fail and the message below names both possibilities. A plain test of present would only ask
    // whether there is an answer.
    if (present == true)
      return Problem(
          kWindows ? BurnFailure::programmerNoDriver : BurnFailure::programmerNoPermission,
          start + ": it is plugged in, but " + (kWindows ? kNoDriverWindows : kNoPermissionLinux) +
              "." + said);
    if (present == false)
      return Problem(BurnFailure::programmerNotFound,
                     start +
                         ": it is not plugged in. Plug it in (directly, or through a "
                         "powered hub) and try again." +
                         said);
    return Problem(BurnFailure::programmerNotFound,
                   start + ": it is not plugged in, or " +
                       (kWindows ? kNoDriverWindows : kNoPermissionLinux) + "." + said);
  }
  if (Has(cause, "No such file") || Has(cause, "not found") || Has(cause, "cannot find"))
    return Problem(BurnFailure::programmerNotFound,
                   start +
                       ": it is not there. Plug it in, and check the device or port given "
                       "in its parameters." +
                       said);
  return Problem(BurnFailure::programmerNotFound,
                 start +
                     ": check that it is plugged in and that its parameters name the right "
                     "device." +
                     said);
}

}  // namespace

std::string AddressText(int64_t address) {
  char text[24];
  // Six digits are the least, not the most: 0xa000 becomes "0x00a000" and 0x1000000 becomes
  // "0x1000000". Even 16 digits fit in the 24 characters.
  std::snprintf(text, sizeof text, "0x%06llx", static_cast<unsigned long long>(address));
  return text;
}

BurnProblem ProblemOfRun(const FlashromRun& run, const std::string& flashromPath,
                         const std::string& programmer, bool writing) {
  const FlashromFacts& facts = run.facts;
  BurnProblem problem;
  if (run.startError) {
    problem = Problem(
        BurnFailure::flashromMissing,
        "flashrom (" + flashromPath + ") could not be started: " + run.startError.message() + ".");
  } else if (run.stopped) {
    problem = Problem(BurnFailure::stopped,
                      writing ? "Stopped: the chip is left partly written; burn it again before "
                                "it is used."
                              : "Stopped.");
    // A stopped write counts as having touched the chip even if no finished block was seen.
    // Returning here keeps the closing remarks below from being added to this message.
    problem.chipTouched = writing;
    return problem;
  } else if (run.succeeded()) {
    // Signs of failure in the facts are ignored when the run as a whole succeeded.
    return problem;
  } else if (facts.unknownProgrammer) {
    // Stands before programmerFailed: when a run shows both, the advice about the name and
    // parameters is the useful one.
    problem = Problem(BurnFailure::programmerUnknown,
                      "flashrom knows no programmer '" + programmer +
                          "', or not with these parameters: give one of flashrom's programmer "
                          "names, such as ch341a_spi, ft2232_spi:type=2232H or "
                          "serprog:dev=/dev/ttyUSB0:115200 (flashrom said: " +
                          run.lastLines + ")");
  } else if (facts.programmerFailed) {
    problem = ProgrammerProblem(run, programmer);
  } else if (facts.unknownChipName) {
    problem = Problem(BurnFailure::chipUnknownName,
                      "flashrom knows no chip of that name: give a name as flashrom found it "
                      "(Detect shows it), or leave the chip out to have it found.");
  } else if (facts.noChip) {
    problem = Problem(BurnFailure::chipNotFound,
                      "The programmer answers, but no chip does: check that the chip sits the "
                      "right way round (pin 1 at the mark), that the clip's contacts hold, and "
                      "that the programmer gives the chip its voltage (3.3 V, or 1.8 V through an "
                      "adapter).");
  } else if (facts.writeProtected) {
    // Protection and a lost programmer can both make the write fail too, so they are tested before
    // writeFailed, whose advice would miss the cause.
    problem = Problem(BurnFailure::writeProtected,
                      "The chip is write-protected: its status register protects blocks, and "
                      "they could not be unprotected (the chip's WP pin holds the protection). "
                      "Connect WP (pin 3) to VCC, or clear the protection with flashrom "
                      "--wp-disable, then burn again.");
  } else if (facts.deviceLost) {
    // The output reader sets deviceLost only once a chip has been found, so this is a loss midway
    // and not a programmer that never opened.
    problem = Problem(BurnFailure::programmerLost,
                      "The programmer stopped answering midway: it was unplugged, or a contact is "
                      "loose. Plug it in again and start anew.");
  } else if (facts.writeFailed) {
    problem =
        Problem(BurnFailure::writeFailed,
                facts.failedAddress >= 0
                    ? "Writing the chip failed at address " + AddressText(facts.failedAddress) +
                          ": check the clip's contacts and the chip's supply, then burn "
                          "again."
                    : "Writing the chip failed: check the clip's contacts and the chip's "
                      "supply, then burn again.",
                facts.failedAddress);
  } else {
    problem = Problem(BurnFailure::flashromFailed, "flashrom failed (exit status " +
                                                       std::to_string(run.end.exitCode) +
                                                       "); it said: " + run.lastLines);
  }
  // flashrom's word that nothing changed outweighs the count of blocks. Otherwise one reported
  // block is enough: after "0x000000-0x000fff:W" blocksDone is 4096 and the chip counts as partly
  // written. With no such sign, the message says nothing about the chip's state.
  if (writing && facts.chipUnchanged) {
    problem.message += " The chip was not changed.";
  } else if (writing && (facts.blocksDone > 0 || facts.unknownState)) {
    problem.chipTouched = true;
    problem.message += " The chip is left partly written.";
  }
  return problem;
}

}  // namespace imagegen::burn
