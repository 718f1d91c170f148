#include "os/terminal.h"

#include <unistd.h>

namespace imagegen::os {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace imagegen::os
