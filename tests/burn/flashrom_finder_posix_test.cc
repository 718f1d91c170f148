// Which flashrom is taken: Debian's 1.3.0, which calls itself "unknown", by what it says and
// does; one that is missing or of another version is refused with what is needed.
#include <gtest/gtest.h>

#include <filesystem>

#include "burn/flashrom_finder.h"
#include "test_support.h"

namespace imagegen::burn {
namespace {

using namespace imagegen::test;

// Checks which flashrom FindFlashrom accepts, by giving it the installed one, shell scripts that
// pose as one, and a path where nothing exists. A script prints a chosen version line and then
// either hands over to the real program or ends, so that what a program says and what it does can
// be varied apart. Tests that need the real flashrom pass over that part where it is not
// installed.
constexpr char kThisProgram[] = "imagegen-cli.exe";  // the program that looks for flashrom

class FlashromFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeUniqueFolder(std::filesystem::temp_directory_path(), "finder-").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // A program that says versionLine first, then what the real flashrom says, or nothing more.
  std::string FakeFlashrom(const std::string& versionLine, bool actsAsReal) {
    const std::string path = folder_ + "/flashrom";
    // The line is echoed on every run, whatever the arguments, and must hold no single quote. exec
    // then gives the real program the same arguments and passes on its exit status; /usr/sbin is
    // added because a user's PATH may lack it.
    WriteFileText(path, "#!/bin/sh\necho '" + versionLine + "'\n" +
                            (actsAsReal ? "PATH=$PATH:/usr/sbin exec flashrom \"$@\"\n" : ""));
    // Without the right to execute, the script could not be started.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  std::string folder_;
};

TEST_F(FlashromFinderTest, TakesDebiansFlashromByWhatItDoes) {
  const FlashromLookup lookup = FindFlashrom("", kThisProgram);
  // Only a missing flashrom skips the test; one that is found but refused must fail it below.
  if (lookup.problem.failure == BurnFailure::flashromMissing) GTEST_SKIP() << "no flashrom";
  ASSERT_TRUE(lookup.problem.ok()) << lookup.problem.message;
  EXPECT_NE(lookup.flashrom.version.find("1.3"), std::string::npos);
}

TEST_F(FlashromFinderTest, RefusesOneItDoesNotKnow) {
  struct Case {
    const char* versionLine;
    bool actsAsReal;
    BurnFailure failure;
  } cases[] = {
      {"flashrom v1.3.0 on Linux 6.1.0 (x86_64)", true, BurnFailure::none},
      {"flashrom v1.3.0 on Linux 6.1.0 (x86_64)", false, BurnFailure::flashromUnknown},
      {"flashrom v1.4.0 on Linux 6.1.0 (x86_64)", true, BurnFailure::flashromUnknown},
      {"flashrom unknown on Linux 6.1.0 (x86_64)", false, BurnFailure::flashromUnknown},
      {"flashrom v1.2 on Linux 6.1.0 (x86_64)", true, BurnFailure::flashromUnknown},
      {"something else altogether", true, BurnFailure::flashromUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.versionLine);
    // Checked before the script is written, so a skipped case leaves nothing to remove.
    if (c.actsAsReal &&
        FindFlashrom("", kThisProgram).problem.failure == BurnFailure::flashromMissing)
      continue;
    const FlashromLookup lookup =
        FindFlashrom(FakeFlashrom(c.versionLine, c.actsAsReal), kThisProgram);
    EXPECT_EQ(lookup.problem.failure, c.failure) << lookup.problem.message;
    std::filesystem::remove(folder_ + "/flashrom");
  }
}

TEST_F(FlashromFinderTest, SaysWhatIsNeededWhenItIsMissing) {
  // The path is given outright, so the result must be the same on a machine that has flashrom
  // installed.
  const FlashromLookup lookup = FindFlashrom(folder_ + "/no-flashrom-here", kThisProgram);
  EXPECT_EQ(lookup.problem.failure, BurnFailure::flashromMissing);
  EXPECT_NE(lookup.problem.message.find("apt-get install flashrom"), std::string::npos);
}

}  // namespace
}  // namespace imagegen::burn
