/*
 * Draws one progress line on standard error and prints warnings clear of it. Progress names the
 * phase and passes on to ShowProgress, which draws over the same line after a carriage return.
 * drawn_ remembers that the line is still open, so EndProgress has to run before other output.
 */
#include "cli/terminal_progress.h"

#include <cstdio>

#include "burn/burner.h"
#include "cli/printing.h"
#include "os/terminal.h"

namespace imagegen::cli {

TerminalProgress::TerminalProgress() : terminal_(os::StandardErrorIsTerminal()) {}

void TerminalProgress::Warn(const std::string& text) {
  EndProgress();
  std::string shown = text;
  for (char& c : shown) {
    if (c == '\r') c = '\n';  // notices break their lines with carriage returns
  }
  PrintToErrorStream("warning: %s\n", shown.c_str());
}

const char* PhaseName(ProgressPhase phase) {
  switch (phase) {
    case ProgressPhase::writingImage:
      return "image";
    case ProgressPhase::writingSpareCopy:
      return "spare copy";
    case ProgressPhase::addingFiles:
      return "add";
    case ProgressPhase::verifying:
    case ProgressPhase::verifyingSpareCopy:
      return "verify";
    case ProgressPhase::extracting:
      return "extract";
    case ProgressPhase::decoding:
      return "decode";
    case ProgressPhase::detectingChip:
    case ProgressPhase::writingChip:
    case ProgressPhase::readingChipBack:
    case ProgressPhase::comparingChip:
    case ProgressPhase::readingChip:
      return burn::ChipPhaseText(phase);
  }
  // Without a default above, a compiler can warn of a phase that has no label.
  return "";
}

void TerminalProgress::Progress(ProgressPhase phase, int64_t done, int64_t total) {
  if (!terminal_) return;  // spares the detail's text on every buffer of a write
  ShowProgress(PhaseName(phase), done, total,
               std::to_string(done >> 20) + "/" + std::to_string(total >> 20) + " MiB");
}

void TerminalProgress::ShowProgress(const char* label, int64_t done, int64_t total,
                                    const std::string& detail) {
  if (!terminal_ || total <= 0) return;
  // done must stay within 0 to total, since the bar's blanks are 40 less its marks. One of three
  // gives 333: 13 marks and 33%.
  const int permille = static_cast<int>(done * 1000 / total);
  const auto now = std::chrono::steady_clock::now();
  // At most ten draws a second, but the full bar is let through at once so that the line does not
  // end short of 100%.
  if (permille == lastPermille_ ||
      (permille < 1000 && now - lastDraw_ < std::chrono::milliseconds(100)))
    return;
  lastPermille_ = permille;
  lastDraw_ = now;
  constexpr int kWidth = 40;
  const int filled = permille * kWidth / 1000;
  PrintToErrorStream("\r%-10s [%s%s] %3d%%  %s", label, std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, ' ').c_str(), permille / 10, detail.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void TerminalProgress::EndProgress() {
  if (drawn_) PrintToErrorStream("\n");
  drawn_ = false;
  // No real figure is -1, so the next work's first draw is not skipped for matching the last
  // one's.
  lastPermille_ = -1;
}

}  // namespace imagegen::cli
