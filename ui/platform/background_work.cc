#include "ui/platform/background_work.h"

#include <stdexcept>

namespace imagegen::ui {

struct BackgroundWork::Job::State {
  std::atomic<bool> stop{false};
  // Read and written on the UI thread only: false once the work is destroyed, so that a report
  // still queued finds nothing to run.
  bool alive = true;
};

const std::atomic<bool>& BackgroundWork::Job::StopAsked() const { return state_->stop; }

void BackgroundWork::Job::Report(std::function<void()> onUiThread) const {
  platform_.PostToUiThread([state = state_, onUiThread = std::move(onUiThread)] {
    if (state->alive) onUiThread();
  });
}

BackgroundWork::~BackgroundWork() {
  if (!state_) return;
  state_->stop = true;
  if (thread_.joinable()) thread_.join();
  state_->alive = false;
}

void BackgroundWork::Start(std::function<void(const Job&)> job, std::function<void()> finished) {
  if (Running()) throw std::logic_error("a background job is running already");
  if (state_) state_->alive = false;  // the last job's reports, if any are left, are dropped
  state_ = std::make_shared<Job::State>();
  thread_ = std::thread([this, job = Job(platform_, state_), work = std::move(job),
                         finished = std::move(finished)]() mutable {
    work(job);
    // The last report: the thread has nothing more to do once it is posted, so joining it on
    // the UI thread waits no more than its return.
    job.Report([this, finished = std::move(finished)] {
      thread_.join();
      finished();
    });
  });
}

void BackgroundWork::Stop() {
  if (state_) state_->stop = true;
}

}  // namespace imagegen::ui
