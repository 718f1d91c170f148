/*
 * Copies the arguments after the program's name; argc 0 gives an empty list.
 */
#include "os/arguments.h"

namespace imagegen::os {

std::vector<std::string> ProgramArguments(int argc, char** argv, NameOrder) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace imagegen::os
