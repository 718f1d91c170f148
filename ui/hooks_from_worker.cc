#include "ui/hooks_from_worker.h"

#include <chrono>
#include <future>
#include <memory>

#include "model/device_layout.h"
#include "ui/platform/controls.h"

namespace imagegen::ui {

void HooksFromWorker::ShowDeviceFigures(const DeviceLayout& layout) {
  job_.Report([&window = window_, layout] { window.ShowDeviceFigures(layout); });
}
void HooksFromWorker::ShowUsageBar(const DeviceLayout& layout) {
  job_.Report([&window = window_, layout] { window.ShowUsageBar(layout); });
}
void HooksFromWorker::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  job_.Report([&window = window_, layout] { window.ShowFreeSpaceTexts(layout); });
}
void HooksFromWorker::ShowFileAdded(const DeviceLayout& layout) {
  job_.Report([&window = window_, layout] { window.ShowFileAdded(layout); });
}

void HooksFromWorker::ShowMessage(const std::string& text) {
  // The work goes on once the message has been read; it stops waiting when asked to stop,
  // since a window being closed runs no more reports.
  auto read = std::make_shared<std::promise<void>>();
  std::future<void> done = read->get_future();
  job_.Report([&window = window_, text, read] {
    window.ShowMessage(text);
    read->set_value();
  });
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    if (job_.StopAsked()) return;
}

void HooksFromWorker::SetApplicationTitle(const std::string& title) {
  job_.Report([&window = window_, title] { window.SetApplicationTitle(title); });
}
void HooksFromWorker::SetProgressText(const std::string& text) {
  job_.Report([&window = window_, text] { window.SetProgressText(text); });
}
void HooksFromWorker::RepaintNow() {
  job_.Report([&window = window_] { window.RepaintNow(); });
}
void HooksFromWorker::ClearFileInformation() {
  job_.Report([&window = window_] { window.ClearFileInformation(); });
}

void HooksFromWorker::ShowByteProgress(ProgressPhase phase, int64_t done, int64_t total) {
  // Called for every run of bytes: the window hears of it only when the bar fills further.
  const int filled = FilledThousandths(done, total);
  if (phase == lastPhase_ && filled == lastFilled_) return;
  lastPhase_ = phase;
  lastFilled_ = filled;
  job_.Report(
      [&window = window_, phase, done, total] { window.ShowByteProgress(phase, done, total); });
}

bool HooksFromWorker::StopAsked() { return stopAsked_ || job_.StopAsked(); }

}  // namespace imagegen::ui
