// Test helpers for failures: a write attempted as the command line makes it, with what it
// said and how many files the process had open before and after; and work done in a child
// process, so that a limit or a mount set for it leaves the test process alone.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/errors.h"
#include "model/integer_text.h"
#include "test_support.h"

namespace imagegen::test {

// The process's open file descriptors, counted in /proc/self/fd.
inline int CountOpenFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

struct Outcome {
  std::string error;      // what() of the error that ended the attempt; empty when it went through
  std::string errorKind;  // "FileError", "UserError" or "ConversionError"
  std::string message;    // FileError::message(), the short text of the kind of failure
  std::string path;       // FileError::path()
  bool added = true;      // every source was taken into the list
  std::string refusal;    // why a source was not taken
  int openBefore = 0, openAfter = 0;
};

// Adds the sources and writes the three files; any error is caught and described.
inline Outcome AttemptThreeFiles(const std::string& imagePath, const DeviceSettings& settings,
                                 const std::vector<std::string>& sources, RecordingHooks& hooks,
                                 Measuring measuring = Measuring::readThrough) {
  Outcome outcome;
  outcome.openBefore = CountOpenFiles();
  try {
    DeviceLayout layout;
    ImageList list;
    RecalcLayout(settings, list, layout, hooks);
    for (const std::string& source : sources) {
      if (const AddResult added = AddOneFile(source, list, layout, hooks, measuring); !added) {
        outcome.added = false;
        outcome.refusal = added.refusal;
        break;
      }
    }
    if (outcome.added) {
      WriteImageFiles({imagePath, settings, list, hooks}, FixedClock());
    }
  } catch (const FileError& e) {
    outcome = {e.what(),      "FileError",     e.message(),       e.path(),
               outcome.added, outcome.refusal, outcome.openBefore};
  } catch (const ConversionError& e) {
    outcome = {e.what(),        "ConversionError", "", "", outcome.added,
               outcome.refusal, outcome.openBefore};
  } catch (const UserError& e) {
    outcome = {e.what(), "UserError", "", "", outcome.added, outcome.refusal, outcome.openBefore};
  }
  outcome.openAfter = CountOpenFiles();
  return outcome;
}

// Runs work in a child process and returns the text it gives back; the child's exit is
// checked by the caller through the text (a crash gives "child ended abnormally").
inline std::string InChildProcess(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string text;
    try {  // nothing may leave the child but its text: it must not go on with the tests
      text = work();
    } catch (const std::exception& e) {
      text = std::string("exception: ") + e.what();
    } catch (...) {
      text = "exception";
    }
    [[maybe_unused]] const ssize_t wrote = ::write(pipeEnds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended abnormally";
  return text;
}

}  // namespace imagegen::test
