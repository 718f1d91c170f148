#include "os/run_identity.h"

#include <windows.h>

namespace imagegen::os {

uint64_t ThisProcessNumber() { return ::GetCurrentProcessId(); }

bool ProcessIsRunning(uint64_t number) {
  if (number == 0 || number > 0xFFFFFFFFu) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(number));
  // A process of another user may refuse to be opened: it is there all the same.
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  // An ended process stays openable while anyone holds a handle on it.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

}  // namespace imagegen::os
