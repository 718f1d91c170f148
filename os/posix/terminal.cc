#include "os/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace imagegen::os {

// A terminal takes UTF-8 as every file does.
void WriteText(StandardStream stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream == StandardStream::output ? stdout : stderr);
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// A terminal's window belongs to its shell, never to one program.
bool ConsoleClosesWithProgram() { return false; }
void WaitForKeyPress() {}

}  // namespace imagegen::os
