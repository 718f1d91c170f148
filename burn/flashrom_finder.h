// Finding the flashrom program and telling whether it is one whose messages this program
// knows: flashrom 1.3. Debian's 1.3.0 calls its own version "unknown", so a version line alone
// does not decide: its options and its answer on an emulated chip do.
#pragma once

#include <string>

#include "burn/burn_problem.h"
#include "os/process.h"

namespace imagegen::burn {

struct Flashrom {
  std::string path;     // the program run
  std::string version;  // as it calls itself ("1.3.0", "unknown"), and what it was taken for
};

struct FlashromLookup {
  Flashrom flashrom;
  BurnProblem problem;  // flashromMissing or flashromUnknown, with what is needed
};

// Looks for flashrom at givenPath when one is given; else beside this program (Windows), then
// in the folders of PATH. Runs it once to know it: a probe of an emulated chip, which touches
// no hardware, and whose first line gives the version it calls itself. thisProgram is the file
// name of the program that asks ("imagegen.exe", "imagegen-cli.exe"), which the message names
// on Windows as the place to put flashrom.exe.
FlashromLookup FindFlashrom(const std::string& givenPath, const std::string& thisProgram,
                            os::ProcessStarter& processes = os::SystemProcesses());

}  // namespace imagegen::burn
