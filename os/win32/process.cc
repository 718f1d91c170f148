/*
 * Starts another program with its output and error text joined in one pipe, and finds programs on
 * PATH. StartProgram builds the command line and the pipe, then hands the read end and the process
 * handle to a WindowsProgram, which owns both. The caller reads with ReadOutput until it returns
 * false, then calls Wait for the exit code; waiting earlier can hang, since a program blocked on a
 * full pipe does not end. Stop and the destructor end a program whose end has not been waited for.
 */
#include "os/process.h"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "os/win32/windows_text.h"

namespace imagegen::os {

namespace {

// One argument as the C runtime's command-line splitting gives it back whole: in double quotes
// when it holds a space, a tab or a quote (or is empty), each quote escaped with a backslash and
// the backslashes before a quote or the closing quote doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: one backslash and a quote become 1 * 2 + 1 = 3
    // backslashes and the quote, while the one in C:\a stays single.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Without the doubling, a backslash at the end of the argument would escape the closing quote
  // and run the next argument into this one.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

class WindowsProgram : public RunningProgram {
 public:
  WindowsProgram(HANDLE process, HANDLE output) : process_(process), output_(output) {}
  ~WindowsProgram() override {
    if (!ended_) Stop();
    if (output_) ::CloseHandle(output_);
    ::CloseHandle(process_);
  }

  // A pipe cannot be waited on with a time limit, so what it holds is looked at in short steps.
  bool ReadOutput(std::string& text, std::chrono::milliseconds wait) override {
    if (!output_) return false;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
      DWORD available = 0;
      // Fails once every write end is closed and the pipe is empty, which is the normal end of the
      // output.
      if (!::PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return Closed();
      if (available > 0) {
        char buffer[16384];
        DWORD got = 0;
        if (!::ReadFile(output_, buffer, std::min<DWORD>(available, sizeof buffer), &got,
                        nullptr) ||
            got == 0)
          return Closed();
        text.append(buffer, got);
        return true;
      }
      // Running out of time is not the end of the output: true with text unchanged means ask
      // again.
      if (std::chrono::steady_clock::now() >= until) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // A console program has no polite request that reaches it alone: it is ended.
  void Stop() override {
    if (ended_) return;
    // Set before Wait, which then records the program as stopped, not as exited with the code 1
    // given here.
    stopped_ = true;
    ::TerminateProcess(process_, 1);
    Wait();
  }

  ProgramEnd Wait() override {
    if (!ended_) {
      ::WaitForSingleObject(process_, INFINITE);
      DWORD code = 0;
      ::GetExitCodeProcess(process_, &code);
      ended_ = true;
      end_.stopped = stopped_;
      end_.exited = !stopped_;
      end_.exitCode = int(code);
    }
    return end_;
  }

 private:
  bool Closed() {
    ::CloseHandle(output_);
    output_ = nullptr;
    return false;
  }

  HANDLE process_;
  HANDLE output_;
  bool ended_ = false;
  bool stopped_ = false;
  ProgramEnd end_;
};

}  // namespace

std::error_code StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                             std::unique_ptr<RunningProgram>& running) {
  std::wstring commandLine = QuotedArgument(Wide(path));
  for (const std::string& argument : arguments)
    commandLine += L" " + QuotedArgument(Wide(argument));

  // Both ends of the pipe come out inheritable; the read end is then taken back, so that the
  // program does not inherit it.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return LastWindowsError();
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process = {};
  const std::wstring program = Wide(path);
  const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  // Taken before the handles are closed, as those calls may change the last error. The write end
  // must be closed here too: while this process held it, ReadOutput would never see the pipe end.
  const std::error_code error = started ? std::error_code() : LastWindowsError();
  ::CloseHandle(writeEnd);
  if (nothing != INVALID_HANDLE_VALUE) ::CloseHandle(nothing);
  if (!started) {
    ::CloseHandle(readEnd);
    return error;
  }
  ::CloseHandle(process.hThread);
  running = std::make_unique<WindowsProgram>(process.hProcess, readEnd);
  return {};
}

bool IsRunnableFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name is tried as it stands in each folder, in PATH order, with no extension added.
std::string FindOnPath(const std::string& name) {
  const DWORD length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (length == 0) return "";
  std::wstring folders(length, L'\0');
  // The first length counts the closing null and the second does not, so this drops it.
  folders.resize(::GetEnvironmentVariableW(L"PATH", folders.data(), length));
  size_t start = 0;
  while (start < folders.size()) {
    size_t end = folders.find(L';', start);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      std::string candidate = Utf8(folder);
      if (candidate.back() != '\\' && candidate.back() != '/') candidate += '\\';
      candidate += name;
      if (IsRunnableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return "";
}

ProcessStarter& SystemProcesses() {
  static ProcessStarter system;
  return system;
}

}  // namespace imagegen::os
