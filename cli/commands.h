// The command line's subcommands.
#pragma once

#include "cli/options.h"

namespace imagegen::cli {

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(ArgumentReader& args);
};

int RunLayout(ArgumentReader& args);
int RunWrite(ArgumentReader& args);

}  // namespace imagegen::cli
