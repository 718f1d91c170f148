#include "os/run_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace imagegen::os {

uint64_t ThisProcessNumber() { return uint64_t(::getpid()); }

bool ProcessIsRunning(uint64_t number) {
  if (number == 0 || number > uint64_t(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 is never sent: the answer says only whether the process is there. A process of
  // another user is there too, though it may not be signalled.
  return ::kill(pid_t(number), 0) == 0 || errno == EPERM;
}

}  // namespace imagegen::os
