/*
 * The handler only sets a flag, which long work must poll through InterruptRequested; nothing
 * clears it.
 */
#include "os/interrupt.h"

#include <signal.h>

#include <atomic>

namespace imagegen::os {

namespace {

std::atomic<bool> interrupted{false};

void NoteInterrupt(int) { interrupted = true; }

}  // namespace

void WatchInterrupt() {
  struct sigaction action = {};
  // Without SA_RESTART, a waiting system call can end with EINTR.
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool InterruptRequested() { return interrupted; }

}  // namespace imagegen::os
