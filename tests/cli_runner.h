// Runs the built imagegen-cli as a script would and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace imagegen::test {

struct CliRun {
  int status = -1;     // the exit code; -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs a shell command line with no input, standard error joined to standard output.
inline CliRun RunShell(const std::string& commandLine) {
  const std::string command = "(" + commandLine + ") 2>&1 </dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  CliRun run;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline CliRun RunImagegenCli(const std::string& arguments) {
  return RunShell(std::string(IMAGEGEN_CLI) + " " + arguments);
}

// A text as one shell word, whatever quotes it holds.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace imagegen::test
