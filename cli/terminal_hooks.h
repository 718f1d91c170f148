// How the core's messages and progress reach a terminal.
#pragma once

#include <chrono>
#include <string>

#include "model/hooks.h"

namespace imagegen::cli {

// Messages go to standard error as warnings; long work draws a progress bar on standard error
// when it is a terminal.
class TerminalHooks : public Hooks {
 public:
  TerminalHooks();
  void ShowMessage(const std::string& text) override;
  void ShowByteProgress(ProgressPhase phase, int64_t done, int64_t total) override;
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
