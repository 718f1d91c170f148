// Which run of a program wrote a note, and whether that run still goes on: a writer killed
// halfway is known by its process number being gone.
#pragma once

#include <cstdint>

namespace imagegen::os {

// The number the system knows this run of the program by.
uint64_t ThisProcessNumber();
// Whether a process of this number is running now, whoever's it is. A number the system
// cannot hold is no process.
bool ProcessIsRunning(uint64_t number);

}  // namespace imagegen::os
