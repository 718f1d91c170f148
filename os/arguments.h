// The program's arguments as the user meant them.
#pragma once

#include <string>
#include <vector>

namespace imagegen::os {

using NameOrder = bool (*)(const std::string&, const std::string&);

// The arguments after the program's name. On Windows no shell expands patterns, so this does
// as Windows programs do: an argument typed with * or ? outside quotes, in its last name,
// becomes the regular files of that folder whose names it matches (without regard to case;
// names beginning with a dot left out, as a folder given whole leaves them), in the order of
// less; one that matches nothing stays as typed, so that the program names it.
// "/?" becomes "--help". Elsewhere the shell has done all this and the arguments stay.
std::vector<std::string> ProgramArguments(int argc, char** argv, NameOrder less);

}  // namespace imagegen::os
