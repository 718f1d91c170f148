// The failures that the emulated chips cannot show, from flashrom's words for them: each named
// for what it is, with what to do, and whether the chip was touched.
#include "burn/flashrom_failure.h"

#include <gtest/gtest.h>

namespace imagegen::burn {
namespace {

FlashromRun Failed(const std::string& output) {
  FlashromRun run;
  run.end.exited = true;
  run.end.exitCode = 1;
  FlashromOutputReader reader;
  reader.Take(output);
  reader.Finish();
  run.facts = reader.facts();
  run.lastLines = reader.LastLines(4);
  return run;
}

TEST(FlashromFailure, NamesWhatTheEmulatedChipsCannotShow) {
  const std::string found =
      "Found Winbond flash chip \"W25Q128.V\" (16384 kB, SPI) on ch341a_spi.\n";
  struct Case {
    const char* name;
    std::string output;
    BurnFailure failure;
    const char* words;
    bool chipTouched;
  } cases[] = {
      {"serial port closed to the user",
       "Error: Cannot open serial port: Permission denied\nError: Programmer initialization "
       "failed.\n",
#ifdef _WIN32
       BurnFailure::programmerNoPermission, "another program holds the port", false},
#else
       BurnFailure::programmerNoPermission, "dialout", false},
#endif
      {"unplugged midway",
       found + "Erasing and writing flash chip... 0x000000-0x000fff:W, 0x001000-0x001fff:"
               "Failed to write: LIBUSB_ERROR_NO_DEVICE\nYour flash chip is in an unknown state.\n",
       BurnFailure::programmerLost, "partly written", true},
      {"write failed at an address",
       found + "Erasing and writing flash chip... 0x000000-0x000fff:W\nspi_write_cmd failed "
               "during command execution at address 0x1000\nErase/write failed\n",
       BurnFailure::writeFailed, "at address 0x001000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BurnProblem problem =
        ProblemOfRun(Failed(c.output), "flashrom", "serprog:dev=/dev/ttyUSB0", true);
    EXPECT_EQ(problem.failure, c.failure) << problem.message;
    EXPECT_NE(problem.message.find(c.words), std::string::npos) << problem.message;
    EXPECT_EQ(problem.chipTouched, c.chipTouched);
  }
}

}  // namespace
}  // namespace imagegen::burn
