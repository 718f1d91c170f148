// The program's standard streams.
#pragma once

#include <string_view>

namespace imagegen::os {

enum class StandardStream { output, error };

// Writes text, in UTF-8, after what went to the stream before. A console shows its characters
// whatever its code page (on Windows it takes them as UTF-16); a file or a pipe gets the UTF-8
// bytes, with the system's line ends.
void WriteText(StandardStream stream, std::string_view text);

// True when standard error is a terminal that a progress line can be redrawn on.
bool StandardErrorIsTerminal();

// True when the program has a console window of its own that closes as it ends: on Windows,
// a console program started from the Explorer rather than from a command prompt. Never
// elsewhere.
bool ConsoleClosesWithProgram();
// Waits until a key is pressed in the program's console.
void WaitForKeyPress();

}  // namespace imagegen::os
