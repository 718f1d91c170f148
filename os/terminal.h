// The program's standard streams.
#pragma once

namespace imagegen::os {

// True when standard error is a terminal that a progress line can be redrawn on.
bool StandardErrorIsTerminal();

// True when the program has a console window of its own that closes as it ends: on Windows,
// a console program started from the Explorer rather than from a command prompt. Never
// elsewhere.
bool ConsoleClosesWithProgram();
// Waits until a key is pressed in the program's console.
void WaitForKeyPress();

}  // namespace imagegen::os
