#include "os/entry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/win32/windows_text.h"

namespace {

UINT consoleOutputCodePage = 0;

// The console is the user's: it gets its code page back however the program ends.
void RestoreConsoleCodePage() {
  if (consoleOutputCodePage != 0) ::SetConsoleOutputCP(consoleOutputCodePage);
}

}  // namespace

// The wide entry: the arguments arrive in UTF-16 whatever the ANSI code page, and go on in
// UTF-8 like every text inside the program, which a console shows as UTF-8 while the program
// runs. The standard streams stay in text mode, so that lines end as Windows text files end
// (with a carriage return before each line feed) when they go to a file or a pipe.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(imagegen::os::Utf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  consoleOutputCodePage = ::GetConsoleOutputCP();
  if (consoleOutputCodePage != 0) {
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsoleCodePage);
  }
  return imagegen::os::ProgramMain(argc, pointers.data());
}
