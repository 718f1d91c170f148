#include "os/terminal.h"

#include <unistd.h>

namespace imagegen::os {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// A terminal's window belongs to its shell, never to one program.
bool ConsoleClosesWithProgram() { return false; }
void WaitForKeyPress() {}

}  // namespace imagegen::os
