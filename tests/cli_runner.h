// Runs the built imagegen-cli as a script would and collects what it prints.
#pragma once

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "os/utf16.h"

namespace imagegen::test {

struct CliRun {
  int status = -1;     // the exit code; -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// Starting a process can fail for a moment when the machine is busy (seen under wine, where
// the pipe to cmd.exe is not always made at the first try); a few tries, then a failed run.
template <typename Open>
FILE* OpenCommandPipe(Open open) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (FILE* pipe = open()) return pipe;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return nullptr;
}

#ifdef _WIN32
// Runs a command line through cmd.exe, with no input, standard error joined to standard output
// (of its last command). Wide, so that names in any language reach the program whole.
inline CliRun RunShell(const std::string& commandLine) {
  const std::u16string command = os::Utf16FromUtf8(commandLine + " 2>&1 <NUL");
  FILE* pipe = OpenCommandPipe(
      [&] { return ::_wpopen(reinterpret_cast<const wchar_t*>(command.c_str()), L"rb"); });
  CliRun run;
  if (!pipe) return {-1, "could not start: " + commandLine};
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  run.status = ::_pclose(pipe);
  // Lines end with CR LF on Windows; the texts compared are the same on both systems.
  for (size_t at; (at = run.output.find("\r\n")) != std::string::npos;) run.output.erase(at, 1);
  return run;
}

// A text as one argument of the command line, as the C runtime splits it: in double quotes,
// with a quote and the backslashes before it escaped.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') quoted.append(backslashes + 1, '\\');
      backslashes = 0;
    }
    quoted += c;
  }
  return quoted.append(backslashes, '\\') + "\"";
}
#else
// Runs a shell command line with no input, standard error joined to standard output.
inline CliRun RunShell(const std::string& commandLine) {
  const std::string command = "(" + commandLine + ") 2>&1 </dev/null";
  FILE* pipe = OpenCommandPipe([&] { return ::popen(command.c_str(), "r"); });
  CliRun run;
  if (!pipe) return {-1, "could not start: " + commandLine};
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A text as one shell word, whatever quotes it holds.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
#endif

inline CliRun RunImagegenCli(const std::string& arguments) {
  return RunShell(std::string(IMAGEGEN_CLI) + " " + arguments);
}

}  // namespace imagegen::test
