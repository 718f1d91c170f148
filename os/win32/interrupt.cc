/*
 * Turns Ctrl+C and Ctrl+Break into a flag that the program polls; it is atomic because Windows
 * runs the handler on another thread.
 */
#include "os/interrupt.h"

#include <windows.h>

#include <atomic>

namespace imagegen::os {

namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI NoteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

}  // namespace

void WatchInterrupt() { ::SetConsoleCtrlHandler(NoteInterrupt, TRUE); }

bool InterruptRequested() { return interrupted; }

}  // namespace imagegen::os
