// The hooks that work on a background thread reports through: each step the core shows is
// carried to the window's own hooks on the UI thread (BackgroundWork::Job::Report), so that the
// worker never touches a control. A message waits until the window has shown it, as it waits in
// work that runs on the UI thread; byte progress is carried only when the bar would fill further.
#pragma once

#include <atomic>

#include "model/hooks.h"
#include "ui/platform/background_work.h"

namespace imagegen::ui {

class HooksFromWorker : public Hooks {
 public:
  // window's hooks run on the UI thread; stopAsked is a stop the window asked before the job
  // began, besides the job's own.
  HooksFromWorker(const BackgroundWork::Job& job, Hooks& window, const std::atomic<bool>& stopAsked)
      : job_(job), window_(window), stopAsked_(stopAsked) {}

  void ShowDeviceFigures(const DeviceLayout& layout) override;
  void ShowUsageBar(const DeviceLayout& layout) override;
  void ShowFreeSpaceTexts(const DeviceLayout& layout) override;
  void ShowFileAdded(const DeviceLayout& layout) override;
  void ShowMessage(const std::string& text) override;
  void SetApplicationTitle(const std::string& title) override;
  void SetProgressText(const std::string& text) override;
  void RepaintNow() override;
  void ClearFileInformation() override;
  void ShowByteProgress(ProgressPhase phase, int64_t done, int64_t total) override;
  bool StopAsked() override;

 private:
  const BackgroundWork::Job& job_;
  Hooks& window_;
  const std::atomic<bool>& stopAsked_;
  ProgressPhase lastPhase_ = ProgressPhase::writingImage;
  int lastFilled_ = -1;  // thousandths, as last carried
};

}  // namespace imagegen::ui
