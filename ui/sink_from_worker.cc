/*
 * Hands a worker's progress calls to the window's sink as closures given to job_.Report, and lets
 * the worker wait until one of them has run.
 */
#include "ui/sink_from_worker.h"

#include <chrono>
#include <future>
#include <memory>

#include "ui/platform/controls.h"

namespace imagegen::ui {

void SinkFromWorker::Step(ProgressPhase phase, int item, int count) {
  job_.Report([&window = window_, phase, item, count] { window.Step(phase, item, count); });
}

void SinkFromWorker::Progress(ProgressPhase phase, int64_t done, int64_t total) {
  // Called for every run of bytes: the window hears of it only when the bar fills further.
  const int filled = FilledThousandths(done, total);
  // Two calls in one phase that both come to 500 thousandths send one report; a new phase is
  // reported even at an equal fill.
  if (phase == lastPhase_ && filled == lastFilled_) return;
  lastPhase_ = phase;
  lastFilled_ = filled;
  job_.Report([&window = window_, phase, done, total] { window.Progress(phase, done, total); });
}

bool SinkFromWorker::StopAsked() { return stopAsked_ || job_.StopAsked(); }

void SinkFromWorker::WaitUntilShown(std::function<void()> show) {
  // The closure shares ownership of the promise, so set_value stays valid when a stop has ended
  // the wait below and this function has already returned.
  auto shown = std::make_shared<std::promise<void>>();
  std::future<void> done = shown->get_future();
  job_.Report([show = std::move(show), shown] {
    show();
    shown->set_value();
  });
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    if (job_.StopAsked()) return;
}

}  // namespace imagegen::ui
