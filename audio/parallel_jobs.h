// Work spread over the machine's cores with std::thread: jobs taken one at a time by each
// worker, while the calling thread stays free to show progress.
#pragma once

#include <cstddef>
#include <functional>

namespace imagegen::audio {

// The cores the system offers, at least one.
int CoreCount();

// Runs job(0) to job(count - 1) on up to workers threads; job must not throw. The calling
// thread calls tick() every tenth of a second meanwhile, and once more when all are done.
void RunInParallel(size_t count, int workers, const std::function<void(size_t)>& job,
                   const std::function<void()>& tick);

}  // namespace imagegen::audio
