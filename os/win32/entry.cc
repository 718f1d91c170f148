#include "os/entry.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "os/win32/windows_text.h"

// The wide entry: the arguments arrive in UTF-16 whatever the ANSI code page, and go on in
// UTF-8 like every text inside the program.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(imagegen::os::Utf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  // Bytes out as the program wrote them, without a carriage return added before each line
  // feed; a console shows them as UTF-8.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
  return imagegen::os::ProgramMain(argc, pointers.data());
}
