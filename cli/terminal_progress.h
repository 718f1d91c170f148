// How the core's notices and progress reach a terminal.
#pragma once

#include <chrono>
#include <string>

#include "model/progress_sink.h"

namespace imagegen::cli {

// The progress bar's label for phase: "image", "verify", ..., "Writing" while a chip is burned.
const char* PhaseName(ProgressPhase phase);

// Notices go to standard error as warnings; long work draws a progress bar on standard error
// when it is a terminal.
class TerminalProgress : public ProgressSink {
 public:
  TerminalProgress();
  // A notice of the work, on a line of its own: "warning: " and the text.
  void Warn(const std::string& text);
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override;
  // The same bar for other work: label, done of total, and detail after the percentage.
  void ShowProgress(const char* label, int64_t done, int64_t total, const std::string& detail);
  // Ends the progress line, so that later output starts on a line of its own.
  void EndProgress();

 private:
  bool terminal_;
  bool drawn_ = false;
  int lastPermille_ = -1;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace imagegen::cli
