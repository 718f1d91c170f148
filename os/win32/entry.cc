#include "os/entry.h"

#include <string>
#include <vector>

#include "os/win32/windows_text.h"

// The wide entry: the arguments arrive in UTF-16 whatever the ANSI code page, and go on in
// UTF-8 like every text inside the program. A console is given its text as characters
// (WriteText), so its code page, the user's, is left as it is. The standard streams stay in
// text mode, so that lines end as Windows text files end (with a carriage return before each
// line feed) when they go to a file or a pipe.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(imagegen::os::Utf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return imagegen::os::ProgramMain(argc, pointers.data());
}
