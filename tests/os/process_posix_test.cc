// Programs started through the process seam: arguments arrive whole, output is read as it
// comes, and a program that will not end is stopped.
#include <gtest/gtest.h>

#include <chrono>

#include "os/process.h"

namespace imagegen::os {
namespace {

std::string ReadAll(RunningProgram& program) {
  std::string text;
  while (program.ReadOutput(text, std::chrono::milliseconds(1000))) {
  }
  return text;
}

TEST(Process, HandsEachArgumentOverWholeAndReadsOutputAndErrorTogether) {
  std::unique_ptr<RunningProgram> program;
  const std::vector<std::string> arguments = {
      "-c",
      "for a; do printf '[%s]\\n' \"$a\"; done; echo to-error >&2; exit 3",
      "sh",
      "two words",
      "Ünïcödé 名前",
      "a\"quote",
      "",
      "$HOME"};
  ASSERT_FALSE(StartProgram("/bin/sh", arguments, program));
  EXPECT_EQ(ReadAll(*program), "[two words]\n[Ünïcödé 名前]\n[a\"quote]\n[]\n[$HOME]\nto-error\n");
  const ProgramEnd end = program->Wait();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_FALSE(end.stopped);
}

TEST(Process, StopsAProgramThatWouldRunOn) {
  std::unique_ptr<RunningProgram> program;
  // One that ignores the polite request too, so that it has to be made to end.
  ASSERT_FALSE(StartProgram("/bin/sh", {"-c", "trap '' TERM; echo started; sleep 30"}, program));
  std::string text;
  while (text.empty() && program->ReadOutput(text, std::chrono::milliseconds(5000))) {
  }
  EXPECT_EQ(text, "started\n");
  const auto start = std::chrono::steady_clock::now();
  program->Stop();
  const ProgramEnd end = program->Wait();
  EXPECT_TRUE(end.stopped);
  EXPECT_FALSE(end.exited);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(Process, SaysWhyAProgramCannotStart) {
  std::unique_ptr<RunningProgram> program;
  EXPECT_EQ(StartProgram("/nonexistent/flashrom", {}, program),
            std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_EQ(FindOnPath("no-such-program-here"), "");
  EXPECT_EQ(FindOnPath("sh").empty(), false);
}

}  // namespace
}  // namespace imagegen::os
