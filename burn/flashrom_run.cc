#include "burn/flashrom_run.h"

#include <chrono>
#include <memory>

namespace imagegen::burn {

namespace {

// How long a read waits for output before the sink is asked again whether to stop: short
// enough that a stop is felt at once while flashrom says nothing (reading a chip).
constexpr std::chrono::milliseconds kStopLatency{50};
// Progress is shown for every 64 KiB of the chip that is done, or for each block when blocks are
// larger.
constexpr int64_t kShownEvery = 64 << 10;

}  // namespace

FlashromRun RunFlashrom(os::ProcessStarter& processes, const std::string& flashromPath,
                        const std::vector<std::string>& arguments, ProgressPhase phase,
                        int64_t total, ProgressSink& progress) {
  FlashromRun run;
  std::unique_ptr<os::RunningProgram> program;
  run.startError = processes.Start(flashromPath, arguments, program);
  if (run.startError) return run;
  FlashromOutputReader reader;
  progress.Step(phase, 1, 0);
  progress.Progress(phase, 0, total);
  int64_t shown = 0;
  reader.onBlockDone = [&](int64_t done) {
    if (done - shown < kShownEvery && (total <= 0 || done < total)) return;
    shown = done;
    progress.Progress(phase, total > 0 && done > total ? total : done, total);
  };
  std::string piece;
  for (;;) {
    piece.clear();
    const bool more = program->ReadOutput(piece, kStopLatency);
    reader.Take(piece);
    if (progress.StopAsked()) {
      program->Stop();
      run.stopped = true;
      break;
    }
    if (!more) break;
  }
  reader.Finish();
  run.end = program->Wait();
  run.facts = reader.facts();
  run.lastLines = reader.LastLines(4);
  return run;
}

}  // namespace imagegen::burn
