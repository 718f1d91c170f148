// What another user of a shared folder may leave at the names a write or an extraction works
// under: links at the temporary, lock and final names are never followed, nothing at a
// temporary name is written over, and what stands in the way is named.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "check/image_extract.h"
#include "cli_runner.h"
#include "model/errors.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;

constexpr const char* kDevice = "--memory spi --size 1M --block 8K --boot empty";

class OutputNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "src");
    test::WriteFileOfSize(dir / "src/song.ogg", 3000, 1);
    test::WriteFileText(dir / "victim.txt", "not to be written over");
  }
  std::string Path(const std::string& name) const { return Quoted(dir / name); }
  test::CliRun Write() {
    return RunImagegenCli("write " + std::string(kDevice) + " -o " + Path("w.img") + " " +
                          Path("src"));
  }
  test::CliRun Extract() {
    return RunImagegenCli("extract " + std::string(kDevice) + " " + Path("w.img") + " " +
                          Path("out"));
  }
  bool IsLink(const std::string& name) const {
    return std::filesystem::is_symlink(std::filesystem::path(dir / name));
  }

  test::ScratchFolder dir;
};

#ifndef _WIN32
enum class Planted { linkToVictim, danglingLink };

struct PlantedCase {
  const char* name;
  bool extract;    // planted in the extraction's folder, else beside the image
  const char* at;  // the name planted
  Planted what;
  int status;        // how the run ends
  const char* says;  // part of what it prints, or empty
};

class PlantedLinks : public OutputNamesTest, public ::testing::WithParamInterface<PlantedCase> {};

// The write or the extraction goes its way or names the link; the file a link leads to is never
// written, nor made, and every output that is there is a file of its own.
TEST_P(PlantedLinks, AreNeverFollowed) {
  const PlantedCase& c = GetParam();
  if (c.extract) {
    ASSERT_EQ(0, Write().status);
    std::filesystem::create_directory(dir / "out");
  }
  const std::string at = dir / ((c.extract ? "out/" : "") + std::string(c.at));
  const std::string target = c.what == Planted::linkToVictim ? dir / "victim.txt" : dir / "made";
  ASSERT_EQ(0, ::symlink(target.c_str(), at.c_str()));

  const test::CliRun run = c.extract ? Extract() : Write();
  EXPECT_EQ(c.status, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(c.says)) << run.output;
  EXPECT_EQ("not to be written over", test::ReadFileText(dir / "victim.txt"));
  EXPECT_FALSE(test::PathExists(dir / "made"));
  EXPECT_TRUE(IsLink((c.extract ? "out/" : "") + std::string(c.at)));
  for (const char* output : {"w.img", "w.img.report.txt", "w.img_with_spare.img",
                             "out/SONG_001.OGG", "out/image.list"}) {
    if (test::PathExists(dir / output) && std::string(output) != std::string("out/") + c.at) {
      EXPECT_FALSE(IsLink(output)) << output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedLinks,
    ::testing::Values(PlantedCase{"ImagePartial", false, "w.img.partial", Planted::linkToVictim, 0,
                                  "Wrote"},
                      PlantedCase{"ReportPartial", false, "w.img.report.txt.partial",
                                  Planted::linkToVictim, 0, "Wrote"},
                      PlantedCase{"SparePartial", false, "w.img_with_spare.img.partial",
                                  Planted::linkToVictim, 0, "Wrote"},
                      PlantedCase{"DanglingImagePartial", false, "w.img.partial",
                                  Planted::danglingLink, 0, "Wrote"},
                      PlantedCase{"DanglingLock", false, "w.img.lock", Planted::danglingLink, 1,
                                  "its lock file name"},
                      PlantedCase{"LockToVictim", false, "w.img.lock", Planted::linkToVictim, 1,
                                  "its lock file name"},
                      PlantedCase{"ExtractedFilePartial", true, "SONG_001.OGG.partial",
                                  Planted::linkToVictim, 0, "makes the same image"},
                      PlantedCase{"ExtractedListPartial", true, "image.list.partial",
                                  Planted::linkToVictim, 0, "makes the same image"},
                      PlantedCase{"DanglingAtAnOutputName", true, "SONG_001.OGG",
                                  Planted::danglingLink, 1, "already holds"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder or a pipe at the temporary name cannot be written over and is no file to step
// around: it is named, and nothing is written.
TEST_F(OutputNamesTest, AFolderOrAPipeAtATemporaryNameIsNamed) {
  std::filesystem::create_directory(dir / "w.img.partial");
  test::CliRun run = Write();
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("its temporary name " + dir / "w.img.partial" +
                                               " is taken by a folder"))
      << run.output;
  EXPECT_FALSE(test::PathExists(dir / "w.img"));

  std::filesystem::remove(dir / "w.img.partial");
  ASSERT_EQ(0, ::mkfifo((dir / "w.img.report.txt.partial").c_str(), 0600));
  run = Write();
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find(dir / "w.img.report.txt.partial" + " is taken by a pipe or a device"))
      << run.output;
  EXPECT_FALSE(test::PathExists(dir / "w.img"));
}
#endif

// A file left at a temporary name, by an interrupted write or by someone else, stays as it was:
// the write takes the next free numbered name, and leaves no temporary file of its own.
TEST_F(OutputNamesTest, AFileAtTheTemporaryNameIsLeftAndAnotherNameTaken) {
  test::WriteFileText(dir / "w.img.partial", "left behind");
  test::WriteFileText(dir / "w.img.1.partial", "left behind too");
  ASSERT_EQ(0, Write().status);
  EXPECT_EQ("left behind", test::ReadFileText(dir / "w.img.partial"));
  EXPECT_EQ("left behind too", test::ReadFileText(dir / "w.img.1.partial"));
  EXPECT_FALSE(test::PathExists(dir / "w.img.2.partial"));
  EXPECT_GT(test::FileSize(dir / "w.img"), 3000);
}

// "Nothing in the folder is replaced" holds when each file takes its name, not only when the
// folder was first looked at: a name that appears during the extraction is kept, and the
// message says what stands.
TEST_F(OutputNamesTest, ExtractionKeepsANameThatAppearsWhileItRuns) {
  test::WriteThreeFiles(dir / "w.img", test::SmallSpiDevice(), {dir / "src/song.ogg"});
  struct PlantingSink : ProgressSink {
    std::string at;
    void Progress(ProgressPhase phase, int64_t, int64_t) override {
      if (phase == ProgressPhase::extracting && !test::PathExists(at))
        test::WriteFileText(at, "appeared");
    }
  } hooks;
  hooks.at = dir / "out/SONG_001.OGG";
  ExtractRequest request;
  request.imagePath = dir / "w.img";
  request.folder = dir / "out";
  request.settings = test::SmallSpiDevice();
  try {
    ExtractImage(request, hooks);
    ADD_FAILURE() << "the extraction replaced a file that appeared";
  } catch (const UserError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("appeared while it was being written"))
        << e.what();
  }
  EXPECT_EQ("appeared", test::ReadFileText(dir / "out/SONG_001.OGG"));
  EXPECT_FALSE(test::PathExists(dir / "out/SONG_001.OGG.partial"));
  EXPECT_FALSE(test::PathExists(dir / "out/image.list"));
}

}  // namespace
}  // namespace imagegen
