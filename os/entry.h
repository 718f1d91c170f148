// The program's entry: the system's own main calls ProgramMain with the arguments in UTF-8,
// and with the standard streams passing bytes unchanged.
#pragma once

namespace imagegen::os {

// Defined by the program that links the entry.
int ProgramMain(int argc, char** argv);

}  // namespace imagegen::os
