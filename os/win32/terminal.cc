#include "os/terminal.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "os/win32/windows_text.h"

namespace imagegen::os {

// The C library would hand a console the UTF-8 bytes one by one, each taken for a character of
// the console's code page: the console is given the characters themselves instead.
void WriteText(StandardStream stream, std::string_view text) {
  std::FILE* file = stream == StandardStream::output ? stdout : stderr;
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  DWORD mode;
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) {
    std::fwrite(text.data(), 1, text.size(), file);  // in text mode: CR LF line ends
    // The C library may buffer standard error too when it is no console: a warning or an
    // error is to be read where it happened, between the lines around it.
    if (stream == StandardStream::error) std::fflush(file);
    return;
  }
  std::fflush(file);
  const std::wstring wide = Wide(text);
  DWORD written = 0;
  for (size_t at = 0; at < wide.size(); at += written) {
    const DWORD count = DWORD(std::min<size_t>(wide.size() - at, 16384));
    if (!::WriteConsoleW(handle, wide.data() + at, count, &written, nullptr) || written == 0)
      return;
  }
}

// A console has a mode; a pipe or a file has none.
bool StandardErrorIsTerminal() {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A console that a command prompt opened lists the prompt too; one opened for this program
// alone lists only this process, and goes when it ends.
bool ConsoleClosesWithProgram() {
  DWORD processes[2];
  return ::GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKeyPress() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) return;
  ::FlushConsoleInputBuffer(input);
  INPUT_RECORD record;
  DWORD read = 0;
  while (::ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace imagegen::os
