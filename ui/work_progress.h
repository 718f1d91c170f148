// The progress bar beside the bold line while one piece of long work runs: a write, Add All,
// the opening of an image. Made when the work starts; its end hides the bar, however the work
// ends, error or not.
#pragma once

#include <cstdint>

#include "ui/platform/controls.h"

namespace imagegen::ui {

class WorkProgress {
 public:
  // current points at it while it lives, for the progress sink that reports the work's steps. For work
  // that counts files rather than bytes, files is the number it will take at most.
  WorkProgress(ProgressBar& bar, WorkProgress*& current, int64_t files = 0)
      : bar_(bar), current_(current), files_(files) {
    bar_.ShowProgress(0, files);
    current_ = this;
  }
  ~WorkProgress() {
    current_ = nullptr;
    bar_.Hide();
  }
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  void FileDone() { bar_.ShowProgress(++filesDone_, files_); }
  void BytesDone(int64_t done, int64_t total) { bar_.ShowProgress(done, total); }

 private:
  ProgressBar& bar_;
  WorkProgress*& current_;
  int64_t files_;
  int64_t filesDone_ = 0;
};

}  // namespace imagegen::ui
