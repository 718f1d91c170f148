// The progress sink that work on a background thread reports through: each step and each further
// fill of the bar is carried to the window's own sink on the UI thread
// (BackgroundWork::Job::Report), so that the worker never touches a control.
#pragma once

#include <atomic>
#include <functional>

#include "model/progress_sink.h"
#include "ui/platform/background_work.h"

namespace imagegen::ui {

class SinkFromWorker : public ProgressSink {
 public:
  // window runs on the UI thread; stopAsked is a stop the window asked before the job began,
  // besides the job's own.
  SinkFromWorker(const BackgroundWork::Job& job, ProgressSink& window,
                 const std::atomic<bool>& stopAsked)
      : job_(job), window_(window), stopAsked_(stopAsked) {}

  void Step(ProgressPhase phase, int item, int count) override;
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override;
  bool StopAsked() override;

  // Runs show (a message the work waits on) on the UI thread, and waits until it has returned,
  // as work on the UI thread waits until its message has been read; it stops waiting when asked
  // to stop, since a window being closed runs no more reports.
  void WaitUntilShown(std::function<void()> show);

 private:
  const BackgroundWork::Job& job_;
  ProgressSink& window_;
  const std::atomic<bool>& stopAsked_;
  ProgressPhase lastPhase_ = ProgressPhase::writingImage;
  int lastFilled_ = -1;  // thousandths, as last carried
};

}  // namespace imagegen::ui
