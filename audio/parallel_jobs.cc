/*
 * Worker threads draw job numbers from one shared atomic counter and sign off under a mutex, while
 * the calling thread waits on a condition variable and ticks between waits.
 */
#include "audio/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace imagegen::audio {

// hardware_concurrency may return 0 when the count is unknown.
int CoreCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

void RunInParallel(size_t count, int workers, const std::function<void(size_t)>& job,
                   const std::function<void()>& tick) {
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  // Never more threads than jobs, yet at least one: 3 jobs with 8 workers start 3 threads.
  size_t running = size_t(std::clamp<int64_t>(workers, 1, int64_t(std::max<size_t>(count, 1))));
  std::vector<std::thread> threads;
  for (size_t t = running; t > 0; --t) {
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < count;) job(i);
      std::lock_guard<std::mutex> lock(mutex);
      --running;
      finished.notify_one();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      // Released so that a slow tick does not hold up workers signing off.
      lock.unlock();
      tick();
      lock.lock();
    }
  }
  for (std::thread& thread : threads) thread.join();
  tick();
}

}  // namespace imagegen::audio
