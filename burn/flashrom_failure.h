// flashrom's failures in the user's words: what went wrong, where it can be known why, and
// what to do about it.
#pragma once

#include <string>

#include "burn/burn_problem.h"
#include "burn/flashrom_run.h"

namespace imagegen::burn {

// Why the run failed; ok() when it succeeded. writing: the run was writing the chip, so that a
// failure may have left it partly written.
BurnProblem ProblemOfRun(const FlashromRun& run, const std::string& flashromPath,
                         const std::string& programmer, bool writing);

// "0x00a000"
std::string AddressText(int64_t address);

}  // namespace imagegen::burn
