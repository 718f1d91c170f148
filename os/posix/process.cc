/*
 * Starts a program with posix_spawn, its standard output and standard error joined in one pipe,
 * and gives the caller an object holding the process id and the pipe's read end. Stop, Wait and
 * the destructor all collect the child through Reap, which records its end in end_. Once ended_ is
 * set, the process id is neither signalled nor waited for again, since the system may give it to
 * another process.
 */
#include "os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace imagegen::os {

namespace {

std::error_code ErrorFrom(int number) { return std::error_code(number, std::generic_category()); }

class PosixProgram : public RunningProgram {
 public:
  PosixProgram(pid_t pid, int output) : pid_(pid), output_(output) {}
  ~PosixProgram() override {
    if (!ended_) {
      Stop();
    }
    if (output_ >= 0) ::close(output_);
  }

  bool ReadOutput(std::string& text, std::chrono::milliseconds wait) override {
    if (output_ < 0) return false;
    pollfd watched{output_, POLLIN, 0};
    const int ready = ::poll(&watched, 1, int(wait.count()));
    // A wait that runs out or is cut short by a signal gives true with text unchanged: the output
    // is still open, so the caller asks again.
    if (ready == 0 || (ready < 0 && errno == EINTR)) return true;
    char buffer[16384];
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    // A count of 0 comes once every copy of the pipe's write end is closed, including copies the
    // program handed to its own children. A read error ends the output too.
    if (got <= 0) {
      ::close(output_);
      output_ = -1;
      return false;
    }
    text.append(buffer, size_t(got));
    return true;
  }

  // Asked with SIGTERM, then SIGKILL when it has not ended within two seconds.
  void Stop() override {
    if (ended_) return;
    stopped_ = true;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
      if (Reap(WNOHANG)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    Reap(0);
  }

  ProgramEnd Wait() override {
    if (!ended_) Reap(0);
    return end_;
  }

 private:
  // Gives false only when WNOHANG finds the child still running. A failed waitpid and a death by
  // signal both count as ended, with exited false and exitCode left at -1.
  bool Reap(int options) {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid_, &status, options);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return false;
    ended_ = true;
    // A program that answers SIGTERM by exiting has both stopped and exited set.
    end_.stopped = stopped_;
    if (got > 0 && WIFEXITED(status)) {
      end_.exited = true;
      end_.exitCode = WEXITSTATUS(status);
    }
    return true;
  }

  pid_t pid_;
  int output_;
  bool ended_ = false;
  bool stopped_ = false;
  ProgramEnd end_;
};

}  // namespace

std::error_code StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                             std::unique_ptr<RunningProgram>& running) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return ErrorFrom(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno.
  const int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  // The parent's write end is closed by now on both ways out; kept open, it would hold back the
  // end of output in ReadOutput.
  if (failed != 0) {
    ::close(pipeEnds[0]);
    return ErrorFrom(failed);
  }
  running = std::make_unique<PosixProgram>(pid, pipeEnds[0]);
  return {};
}

bool IsRunnableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* folders = std::getenv("PATH");
  if (!folders) return "";
  std::string list = folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty entry means the current folder: "a::b" tries a, then ".", then b.
    const std::string folder = end > start ? list.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    if (IsRunnableFile(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

ProcessStarter& SystemProcesses() {
  static ProcessStarter system;
  return system;
}

}  // namespace imagegen::os
