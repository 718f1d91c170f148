#include "burn/flashrom_finder.h"

#include <memory>

#include "burn/flashrom_output.h"
#include "burn/flashrom_run.h"
#include "os/directory.h"

namespace imagegen::burn {

namespace {

#ifdef _WIN32
constexpr const char* kProgramName = "flashrom.exe";
#else
constexpr const char* kProgramName = "flashrom";
#endif

// What the user does to have a flashrom this program drives.
std::string WhatIsNeeded([[maybe_unused]] const std::string& thisProgram) {
#ifdef _WIN32
  return "This program does not bring flashrom with it: put a flashrom for Windows (flashrom.exe, "
         "version 1.3) beside " +
         thisProgram +
         ", or give its path with --flashrom PATH (in the window: the flashrom setting), and "
         "install the WinUSB driver for the programmer (with a driver installer such as Zadig).";
#else
  return "Install it (sudo apt-get install flashrom), or give its path with --flashrom PATH.";
#endif
}

// Folders where Debian puts flashrom that are not on an ordinary user's PATH.
const char* const kSystemFolders[] = {"/usr/sbin", "/usr/local/sbin", "/sbin"};

BurnProblem Problem(BurnFailure failure, std::string message) {
  BurnProblem problem;
  problem.failure = failure;
  problem.message = std::move(message);
  return problem;
}

// Everything flashrom says to arguments, and whether it ended well.
std::string Answer(os::ProcessStarter& processes, const std::string& path,
                   const std::vector<std::string>& arguments, bool& endedWell) {
  std::unique_ptr<os::RunningProgram> program;
  endedWell = false;
  if (processes.Start(path, arguments, program)) return "";
  std::string text;
  while (program->ReadOutput(text, std::chrono::milliseconds(1000)) && text.size() < (1 << 20)) {
  }
  const os::ProgramEnd end = program->Wait();
  endedWell = end.exited && end.exitCode == 0;
  return text;
}

// "flashrom v1.3.0 on Linux ..." or "flashrom unknown on ...", its first line: the word after
// the name.
std::string VersionIn(const std::string& text) {
  if (text.rfind("flashrom ", 0) != 0) return "";
  const size_t at = 0;
  const size_t from = at + 9;
  const size_t end = text.find_first_of(" \r\n", from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool IsVersion13(const std::string& version) {
  const std::string number = !version.empty() && version[0] == 'v' ? version.substr(1) : version;
  return number == "1.3" || number.rfind("1.3.", 0) == 0 || number.rfind("1.3-", 0) == 0;
}

// flashrom 1.3 by what it does: its words on an emulated chip, which are the words the burner
// reads, in one run that touches no hardware.
bool ActsAsVersion13(const std::string& probe, bool endedWell) {
  FlashromOutputReader reader;
  reader.Take(probe);
  reader.Finish();
  const FlashromFacts& facts = reader.facts();
  return endedWell && facts.noOperation && facts.chips.size() == 1 && facts.chips[0].bytes == 4096;
}

std::string FindProgram(const std::string& givenPath, os::ProcessStarter& processes,
                        std::string& lookedIn) {
  if (!givenPath.empty()) {
    lookedIn = givenPath;
    return processes.IsRunnableFile(givenPath) ? givenPath : "";
  }
#ifdef _WIN32
  const std::string folder = processes.ProgramFolder();
  if (!folder.empty()) {
    const std::string beside = os::JoinPath(folder, kProgramName);
    if (processes.IsRunnableFile(beside)) return beside;
    lookedIn = folder + ", ";
  }
  lookedIn += "the folders of PATH";
  return processes.FindOnPath(kProgramName);
#else
  lookedIn = "the folders of PATH";
  std::string found = processes.FindOnPath(kProgramName);
  for (const char* folder : kSystemFolders) {
    if (!found.empty()) break;
    lookedIn += std::string(", ") + folder;
    const std::string candidate = os::JoinPath(folder, kProgramName);
    if (processes.IsRunnableFile(candidate)) found = candidate;
  }
  return found;
#endif
}

}  // namespace

FlashromLookup FindFlashrom(const std::string& givenPath, const std::string& thisProgram,
                            os::ProcessStarter& processes) {
  const std::string whatIsNeeded = WhatIsNeeded(thisProgram);
  FlashromLookup lookup;
  std::string lookedIn;
  lookup.flashrom.path = FindProgram(givenPath, processes, lookedIn);
  if (lookup.flashrom.path.empty()) {
    lookup.problem = Problem(
        BurnFailure::flashromMissing,
        std::string(kProgramName) + " was not found (looked in " + lookedIn + "). " + whatIsNeeded);
    return lookup;
  }
  // Its first line says its version, as --version does; the rest shows what it does.
  bool endedWell = false;
  const std::string probe = Answer(processes, lookup.flashrom.path,
                                   {"-p", "dummy:emulate=VARIABLE_SIZE,size=4096"}, endedWell);
  const std::string version = VersionIn(probe);
  if (version.empty()) {
    lookup.problem =
        Problem(BurnFailure::flashromUnknown,
                lookup.flashrom.path + " does not answer as flashrom does. " + whatIsNeeded);
    return lookup;
  }
  lookup.flashrom.version = version;
  // Debian's 1.3.0 was built without its version and calls itself "unknown".
  const bool known = IsVersion13(version) || version == "unknown";
  if (known && ActsAsVersion13(probe, endedWell)) {
    if (version == "unknown") lookup.flashrom.version = "1.3 (it calls itself unknown)";
    return lookup;
  }
  lookup.problem = Problem(BurnFailure::flashromUnknown,
                           "flashrom " + version + " at " + lookup.flashrom.path +
                               " is a version whose messages this program does not know: it "
                               "drives flashrom 1.3 (Debian 12's). " +
                               whatIsNeeded);
  return lookup;
}

}  // namespace imagegen::burn
