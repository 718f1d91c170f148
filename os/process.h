// Other programs run as separate processes: started with arguments, their output read as it
// comes, stopped when the user asks. The system's own way is in use unless a test hands another
// in its place, as the disk is (os/disk.h), so that a program's answers can be played back
// without the program.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "os/user_folders.h"

namespace imagegen::os {

// How a program ended.
struct ProgramEnd {
  bool exited = false;   // it ended by itself, with exitCode
  int exitCode = -1;     // its exit status when it exited
  bool stopped = false;  // it was ended by Stop()
};

// A program that has been started. Its standard output and standard error arrive together,
// in the order it wrote them, so that an error stays beside what it was doing.
class RunningProgram {
 public:
  virtual ~RunningProgram() = default;
  // Appends to text what the program wrote, waiting at most wait for something to arrive.
  // False once the program has closed its output and everything has been read.
  virtual bool ReadOutput(std::string& text, std::chrono::milliseconds wait) = 0;
  // Ends the program: asked first, then made to, if it does not end within a moment.
  virtual void Stop() = 0;
  // Waits for the program to end (reading the rest of its output is the caller's part).
  virtual ProgramEnd Wait() = 0;
};

// Starts the program at path with arguments, each handed over whole, whatever spaces, quotes
// or letters it holds; gives the system's error when it cannot start.
std::error_code StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                             std::unique_ptr<RunningProgram>& running);
// The path of the program file called name ("flashrom.exe" on Windows) in the folders of PATH,
// as the system would find it; empty when there is none.
std::string FindOnPath(const std::string& name);
// The path's file is there and may be run (on Windows: is there).
bool IsRunnableFile(const std::string& path);

// Each call does what the function of the same name does. A starter made for a test overrides
// some calls and hands the rest on to these.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  virtual std::error_code Start(const std::string& path, const std::vector<std::string>& arguments,
                                std::unique_ptr<RunningProgram>& running) {
    return StartProgram(path, arguments, running);
  }
  virtual std::string FindOnPath(const std::string& name) { return os::FindOnPath(name); }
  virtual std::string ProgramFolder() { return os::ProgramFolder(); }
  virtual bool IsRunnableFile(const std::string& path) { return os::IsRunnableFile(path); }
};

// The system's own processes.
ProcessStarter& SystemProcesses();

}  // namespace imagegen::os
