// One run of flashrom: started with its arguments, its output read as it comes and handed to
// the progress sink, stopped when the sink asks.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "burn/flashrom_output.h"
#include "model/progress_sink.h"
#include "os/process.h"

namespace imagegen::burn {

struct FlashromRun {
  std::error_code startError;  // flashrom could not be started at all
  os::ProgramEnd end;
  bool stopped = false;  // the sink asked to stop, and flashrom was ended
  FlashromFacts facts;
  std::string lastLines;  // flashrom's last words, for a failure no fact names
  bool succeeded() const { return !startError && !stopped && end.exited && end.exitCode == 0; }
};

// Runs flashrom with arguments as phase, which steps as it begins. While it runs, each erase
// block it reports done is shown as the phase's progress out of total bytes.
FlashromRun RunFlashrom(os::ProcessStarter& processes, const std::string& flashromPath,
                        const std::vector<std::string>& arguments, ProgressPhase phase,
                        int64_t total, ProgressSink& progress);

}  // namespace imagegen::burn
