// Ctrl+C in the program's terminal, taken as a request to stop rather than an end on the spot,
// so that long work (a chip being written) can stop cleanly and say what it left behind.
#pragma once

namespace imagegen::os {

// From the first call on, Ctrl+C (and on POSIX SIGTERM) is noted instead of ending the program.
// On POSIX, programs this one starts share the terminal and get their own Ctrl+C as well; on
// Windows they run on consoles of their own (os/process.h), so only this program hears it.
void WatchInterrupt();
// True once Ctrl+C has been pressed since WatchInterrupt().
bool InterruptRequested();

}  // namespace imagegen::os
