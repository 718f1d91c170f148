/*
 * Drives flashrom to identify a chip, to write an image to it and check the result, or to save its
 * content to a new file. Both jobs start with a detection run, and the chip name it yields is
 * passed to each later run, so that all of them address the same chip definition. Bytes travel
 * between flashrom and this code through temporary files. Failures come back as a BurnProblem
 * inside the result, and each step runs only if the one before it left no problem. A result's byte
 * count, hash and duration are filled in last, on success alone.
 */
#include "burn/burner.h"

#include <chrono>
#include <cstdio>

#include "burn/chip_bytes.h"
#include "burn/flashrom_failure.h"
#include "burn/flashrom_run.h"
#include "model/sha256.h"
#include "os/file.h"
#include "os/paths.h"

namespace imagegen::burn {

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during a long burn does not distort
// the duration.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Leaves address at -1 and chipTouched false; a caller that knows better sets them afterwards, as
// Burn does when the comparison fails.
BurnProblem Problem(BurnFailure failure, std::string message) {
  BurnProblem problem;
  problem.failure = failure;
  problem.message = std::move(message);
  return problem;
}

// Whole mebibytes are shown as MiB, everything else as KiB rounded down: 8388608 gives "8 MiB",
// 524288 gives "512 KiB", and 1572864 (one and a half MiB) gives "1536 KiB". The rounding is why
// ChipText adds the exact byte count.
std::string SizeText(int64_t bytes) {
  char text[48];
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
    std::snprintf(text, sizeof text, "%lld MiB", static_cast<long long>(bytes >> 20));
  else
    std::snprintf(text, sizeof text, "%lld KiB", static_cast<long long>(bytes >> 10));
  return text;
}

// With an empty chipName the -c option is left out and flashrom tries every chip it knows, which
// is how several definitions can come to match.
std::vector<std::string> ProgrammerArguments(const std::string& programmer,
                                             const std::string& chipName) {
  std::vector<std::string> arguments = {"-p", programmer};
  if (!chipName.empty()) {
    arguments.push_back("-c");
    arguments.push_back(chipName);
  }
  return arguments;
}

// Each name brings its own line break in front, so the list can directly follow the colon that
// ends a message.
std::string CandidatesText(const std::vector<Chip>& candidates) {
  std::string text;
  for (const Chip& chip : candidates) text += "\n  " + chip.name;
  return text;
}

// Gives, for example, "Burned VENDOR NAME, 8 MiB (8388608 bytes): 8388608 bytes in 41.2 s, SHA-256
// ...".
std::string ResultLine(const char* verb, const Chip& chip, int64_t bytes, double seconds,
                       const std::string& sha256) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s", seconds);
  return std::string(verb) + " " + ChipText(chip) + ": " + std::to_string(bytes) + " bytes in " +
         time + ", SHA-256 " + sha256;
}

// Reads the whole chip with flashrom into bytes, through a temporary file.
BurnProblem ReadWholeChip(os::ProcessStarter& processes, const Flashrom& flashrom,
                          const std::string& programmer, const Chip& chip, ProgressPhase phase,
                          ProgressSink& progress, std::vector<uint8_t>& bytes) {
  const std::string readPath = TemporaryPath("read.bin");
  std::vector<std::string> arguments = ProgrammerArguments(programmer, chip.name);
  arguments.insert(arguments.end(), {"-r", readPath});
  const FlashromRun run =
      RunFlashrom(processes, flashrom.path, arguments, phase, chip.bytes, progress);
  // The last argument is false for runs that only probe or read, and true for the one run in Burn
  // that writes.
  BurnProblem problem = ProblemOfRun(run, flashrom.path, programmer, false);
  if (problem.ok()) {
    bool tooLong = false;
    // The chip's size is the limit for reading, and a shorter file is refused as well: only a file
    // of exactly chip.bytes counts as the chip's content. Callers use bytes only when the returned
    // problem is ok.
    if (std::error_code error = ReadWholeFile(readPath, chip.bytes, bytes, tooLong))
      problem = Problem(BurnFailure::fileFailed,
                        "The chip's content that flashrom read could not be read from " + readPath +
                            ": " + error.message() + ".");
    else if (tooLong || int64_t(bytes.size()) != chip.bytes)
      problem = Problem(BurnFailure::flashromFailed,
                        "flashrom read " + std::to_string(bytes.size()) + " bytes from a chip of " +
                            std::to_string(chip.bytes) + ".");
    else
      progress.Progress(phase, chip.bytes, chip.bytes);
  }
  // Reached on every path, including a failed run, so the temporary file does not outlive the
  // call.
  os::RemoveFile(readPath);
  return problem;
}

}  // namespace

// Returns null for phases that do not belong to chip work, so a caller must test the result before
// using it as text.
const char* ChipPhaseText(ProgressPhase phase) {
  switch (phase) {
    case ProgressPhase::detectingChip:
      return "Detecting";
    case ProgressPhase::writingChip:
      return "Writing";
    case ProgressPhase::readingChipBack:
      return "Reading back";
    case ProgressPhase::comparingChip:
      return "Comparing";
    case ProgressPhase::readingChip:
      return "Reading";
    default:
      return nullptr;
  }
}

std::string ChipText(const Chip& chip) {
  return chip.vendor + " " + chip.name + ", " + SizeText(chip.bytes) + " (" +
         std::to_string(chip.bytes) + " bytes)";
}

// Meaningful only when the problem is ok: until then bytes, seconds and sha256 have not been set
// by the run.
std::string BurnResult::Summary() const {
  return ResultLine("Burned", chip, bytes, seconds, sha256);
}
std::string ReadResult::Summary() const { return ResultLine("Read", chip, bytes, seconds, sha256); }

Burner::Burner(Flashrom flashrom, os::ProcessStarter& processes)
    : flashrom_(std::move(flashrom)), processes_(processes) {}

// Only probes the chip. The candidates are filled in even when detection fails, so that a face can
// offer them, while chip is set only when exactly one was found.
Detection Burner::Detect(const std::string& programmer, const std::string& chipName,
                         ProgressSink& progress) {
  Detection detection;
  // The expected size is 0 because the chip, and so its size, is not known yet.
  const FlashromRun run =
      RunFlashrom(processes_, flashrom_.path, ProgrammerArguments(programmer, chipName),
                  ProgressPhase::detectingChip, 0, progress);
  for (const FoundChip& found : run.facts.chips)
    detection.candidates.push_back({found.vendor, found.name, found.bytes});
  // Tested before the general reading of the run, so that an ambiguous match gets the message that
  // lists the names. A run the user stopped is left to ProblemOfRun instead, since its list may be
  // incomplete.
  if (run.facts.severalMatch && !run.stopped) {
    detection.problem = Problem(BurnFailure::chipAmbiguous,
                                "Several chip definitions match the chip found; name the one "
                                "printed on the chip (--chip NAME):" +
                                    CandidatesText(detection.candidates));
    return detection;
  }
  detection.problem = ProblemOfRun(run, flashrom_.path, programmer, false);
  if (detection.problem.ok() && detection.candidates.size() != 1)
    detection.problem = Problem(BurnFailure::flashromFailed,
                                "flashrom ended well but named no chip: " + run.lastLines);
  if (detection.problem.ok()) detection.chip = detection.candidates.front();
  return detection;
}

// Nothing is written to the chip before the flashrom run with -w, so each refusal above that run
// leaves the chip as it was.
BurnResult Burner::Burn(const BurnRequest& request, ProgressSink& progress) {
  const Clock::time_point start = Clock::now();
  BurnResult result;
  const Detection detection = Detect(request.programmer, request.chipName, progress);
  result.chip = detection.chip;
  result.candidates = detection.candidates;
  if (!detection.problem.ok()) {
    result.problem = detection.problem;
    return result;
  }
  const Chip& chip = detection.chip;
  // Called before the size checks, so the caller hears of the chip even when it is then refused.
  if (request.chipFound) request.chipFound(chip);
  // For a device of 8 MiB, a chip of 4 MiB is refused here, one of 16 MiB below unless
  // allowLargerChip is set, and one of 8 MiB passes both tests.
  if (chip.bytes < request.deviceBytes) {
    result.problem = Problem(BurnFailure::chipTooSmall,
                             "The chip (" + ChipText(chip) +
                                 ") is smaller than the device the "
                                 "image was made for (" +
                                 SizeText(request.deviceBytes) +
                                 "): use a chip of that size, or write the image for this one.");
    return result;
  }
  if (chip.bytes > request.deviceBytes && !request.allowLargerChip) {
    result.problem =
        Problem(BurnFailure::chipLarger,
                "The chip (" + ChipText(chip) +
                    ") is larger than the device the "
                    "image was made for (" +
                    SizeText(request.deviceBytes) + "): the volume will use only those " +
                    SizeText(request.deviceBytes) +
                    ", the rest stays erased. Burn it anyway with --allow-larger-chip, "
                    "or write the image for this chip's size.");
    return result;
  }
  std::vector<uint8_t> image;
  bool tooLong = false;
  if (std::error_code error = ReadWholeFile(request.imagePath, chip.bytes, image, tooLong)) {
    result.problem =
        Problem(BurnFailure::fileFailed,
                "The image " + request.imagePath + " could not be read: " + error.message() + ".");
    return result;
  }
  if (tooLong) {
    result.problem = Problem(
        BurnFailure::chipTooSmall,
        "The image " + request.imagePath + " is longer than the chip (" + ChipText(chip) + ").");
    return result;
  }
  // The chip's whole content: the image, then erased bytes, written in one run, since every
  // run of flashrom probes the chip and reads it anew.
  std::vector<uint8_t> content = image;
  // The size check above means this only ever extends: an image of 6 MiB for a chip of 8 MiB gets
  // 2 MiB of erased bytes. The padded content is also what the read-back is compared with, so the
  // tail is checked too.
  content.resize(size_t(chip.bytes), kErasedByte);
  const std::string paddedPath = TemporaryPath("chip.bin");
  if (std::error_code error = WriteNewFile(paddedPath, content)) {
    result.problem =
        Problem(BurnFailure::fileFailed, "The chip's content could not be written to " +
                                             paddedPath + ": " + error.message() + ".");
    return result;
  }
  // -V names each erase block as it is done, the only progress flashrom 1.3 gives; -n leaves
  // its own verification out, since the chip is read back and compared here anyway.
  std::vector<std::string> arguments = ProgrammerArguments(request.programmer, chip.name);
  arguments.insert(arguments.end(), {"-V", "-n", "-w", paddedPath});
  const FlashromRun write = RunFlashrom(processes_, flashrom_.path, arguments,
                                        ProgressPhase::writingChip, chip.bytes, progress);
  // Removed before the outcome is looked at, so that a failed write leaves no temporary file
  // either.
  os::RemoveFile(paddedPath);
  result.problem = ProblemOfRun(write, flashrom_.path, request.programmer, true);
  if (!result.problem.ok()) return result;

  std::vector<uint8_t> readBack;
  result.problem = ReadWholeChip(processes_, flashrom_, request.programmer, chip,
                                 ProgressPhase::readingChipBack, progress, readBack);
  if (!result.problem.ok()) {
    // Appended, so the failure kind and the words of the failed read are kept.
    result.problem.message += " The chip was written but could not be checked.";
    return result;
  }
  progress.Step(ProgressPhase::comparingChip, 1, 0);
  progress.Progress(ProgressPhase::comparingChip, 0, chip.bytes);
  const int64_t difference = FirstDifference(content, readBack);
  progress.Progress(ProgressPhase::comparingChip, chip.bytes, chip.bytes);
  // Address 0 is a real place for a difference; a negative value means that there is none.
  if (difference >= 0) {
    result.problem = Problem(BurnFailure::readBackDiffers,
                             "The chip read back differs from what was written, first at address " +
                                 AddressText(difference) +
                                 ": check the clip's contacts and the chip's supply, then burn "
                                 "again.");
    result.problem.address = difference;
    result.problem.chipTouched = true;
    return result;
  }
  result.bytes = chip.bytes;
  // The hash covers the whole chip, padding included, so it equals the image file's own hash only
  // when the image fills the chip.
  result.sha256 = Sha256Hex(readBack.data(), readBack.size());
  result.seconds = SecondsSince(start);
  return result;
}

ReadResult Burner::ReadChip(const ReadRequest& request, ProgressSink& progress) {
  const Clock::time_point start = Clock::now();
  ReadResult result;
  os::PathFacts facts;
  // Asked before flashrom is started, so that a name already taken costs no chip read. The facts
  // are consulted only when Inspect reported no error.
  if (os::Inspect(request.outputPath.c_str(), facts) || facts.kind != os::PathKind::missing) {
    result.problem =
        Problem(BurnFailure::fileFailed, request.outputPath +
                                             " is there already: give the name of a new "
                                             "file; none is replaced.");
    return result;
  }
  const Detection detection = Detect(request.programmer, request.chipName, progress);
  result.chip = detection.chip;
  result.candidates = detection.candidates;
  result.problem = detection.problem;
  if (!result.problem.ok()) return result;
  if (request.chipFound) request.chipFound(detection.chip);
  std::vector<uint8_t> bytes;
  result.problem = ReadWholeChip(processes_, flashrom_, request.programmer, detection.chip,
                                 ProgressPhase::readingChip, progress, bytes);
  if (!result.problem.ok()) return result;
  // Written as a new file under a name of its own, then given its name, so that a file made at
  // the name meanwhile is not replaced and no half-written file carries it.
  const std::string partPath = request.outputPath + ".part";
  // One error variable carries the outcome of both steps: the rename is tried only after a
  // complete write, and if it fails the .part file is deleted. Reading to chip.bin thus goes
  // through chip.bin.part.
  std::error_code error = WriteNewFile(partPath, bytes);
  if (!error) {
    error = RenameNew(partPath, request.outputPath);
    if (error) os::RemoveFile(partPath);
  }
  if (error) {
    result.problem =
        Problem(BurnFailure::fileFailed, "The chip's content could not be written to " +
                                             request.outputPath + ": " + error.message() + ".");
    return result;
  }
  result.bytes = int64_t(bytes.size());
  result.sha256 = Sha256Hex(bytes.data(), bytes.size());
  result.seconds = SecondsSince(start);
  return result;
}

}  // namespace imagegen::burn
