// The window's threading rule, kept here and nowhere else: controls, the image list and every
// other part of the window are touched on the UI thread only. Work the user can cancel (sound
// conversion, the write) runs as a BackgroundWork: its job runs on a thread of its own, reads only what it
// was given, and reaches the window only through Report, which the platform's PostToUiThread
// carries to the UI thread. Stopping is a request the job polls; nothing is killed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "ui/platform/platform.h"

namespace imagegen::ui {

class BackgroundWork {
 public:
  // What the job sees of its work.
  class Job {
   public:
    // Set once the work is asked to stop; the job ends soon after, leaving nothing half done.
    const std::atomic<bool>& StopAsked() const;
    // Runs onUiThread on the UI thread, unless the work is destroyed first.
    void Report(std::function<void()> onUiThread) const;

   private:
    friend class BackgroundWork;
    struct State;
    Job(Platform& platform, std::shared_ptr<State> state)
        : platform_(platform), state_(std::move(state)) {}
    Platform& platform_;
    std::shared_ptr<State> state_;
  };

  explicit BackgroundWork(Platform& platform) : platform_(platform) {}
  // Asks the job to stop and waits for it; reports not yet run then never run.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Runs job on its own thread; finished runs on the UI thread after the job's last report,
  // stopped or not. One job at a time; job catches its own errors and reports them.
  void Start(std::function<void(const Job&)> job, std::function<void()> finished);
  // Asks the running job to stop; finished still runs.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 private:
  Platform& platform_;
  std::shared_ptr<Job::State> state_;
  std::thread thread_;
};

}  // namespace imagegen::ui
