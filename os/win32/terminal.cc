#include "os/terminal.h"

#include <windows.h>

namespace imagegen::os {

// A console has a mode; a pipe or a file has none.
bool StandardErrorIsTerminal() {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace imagegen::os
