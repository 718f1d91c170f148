// imagegen-cli write --list and verify --list: the list file's settings and files, with the
// command line's options over them, and each kind of bad line refused with its file and line.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;

class ListFileCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "music");
    test::WriteFileOfSize(dir / "music/b.ogg", 70000, 1);
    test::WriteFileOfSize(dir / "music/a.ogg", 1000, 2);
  }
  std::string Path(const std::string& name) const { return Quoted(dir / name); }
  void WriteList(const std::string& text) { test::WriteFileText(dir / "a.list", text); }
  std::string Bytes(const std::string& name) const { return test::ReadFileText(dir / name); }

  test::ScratchFolder dir;
};

TEST_F(ListFileCli, WritesTheImageThatTheSameOptionsAndFilesGive) {
  WriteList(
      "# demo board\nmemory = spi\nsize = 16 MBytes\nblock = 4K\nboot = rp_spi\n\n"
      "music/b.ogg\nmusic/a.ogg\n");
  auto run = RunImagegenCli("write --list " + Path("a.list") + " -o " + Path("list.img"));
  ASSERT_EQ(0, run.status) << run.output;
  run = RunImagegenCli("write --preset rp_spi -o " + Path("direct.img") + " " +
                       Path("music/b.ogg") + " " + Path("music/a.ogg"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(Bytes("direct.img"), Bytes("list.img"));
  EXPECT_EQ(Bytes("direct.img_with_spare.img"), Bytes("list.img_with_spare.img"));

  run = RunImagegenCli("verify " + Path("list.img") + " --list " + Path("a.list"));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("each the same as its source")) << run.output;
}

TEST_F(ListFileCli, CommandLineOptionsReplaceTheFilesSettings) {
  // The list's device, its forced start and its boot file; the command line changes the size,
  // the start and the boot code, and what it leaves out stays as the list says.
  test::WriteFileOfSize(dir / "code.img", 100, 3);
  WriteList(
      "memory = spi\nsize = 16M\nblock = 4K\nstart-sector = 40\nboot = code.img\n"
      "music/a.ogg\n");
  auto run = RunImagegenCli("write --list " + Path("a.list") +
                            " --size 32M --start-sector 64 --boot rp_spi -o " + Path("list.img"));
  ASSERT_EQ(0, run.status) << run.output;
  run = RunImagegenCli(
      "write --memory spi --size 32M --block 4K --start-sector 64 --boot rp_spi -o " +
      Path("direct.img") + " " + Path("music/a.ogg"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(Bytes("direct.img"), Bytes("list.img"));

  // The command line's boot code replaces a boot file that is not there; without it the list
  // is refused at the boot line.
  std::filesystem::remove(dir / "code.img");
  run = RunImagegenCli("write --dry-run -o " + Path("x.img") + " --list " + Path("a.list") +
                       " --boot empty");
  EXPECT_EQ(0, run.status) << run.output;
  run = RunImagegenCli("write --dry-run -o " + Path("x.img") + " --list " + Path("a.list"));
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: " + (dir / "a.list") +
                            ":5: Boot code file not found: " + (dir / "code.img")))
      << run.output;
}

TEST_F(ListFileCli, EachKindOfBadLineIsRefusedWithItsLine) {
  const std::string list = dir / "a.list";
  test::WriteFileOfSize(dir / "music/big.ogg", 2000 * 512);  // 1,998 sectors are free
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"# device\nmemori = spi\n",
       list + ":2: unknown setting 'memori'; the settings are memory, size, block, page, "
              "start-sector, access-time, boot, preset, firmware"},
      {"page = medium\n", list + ":1: unknown page size 'medium'; choose small or large for page"},
      {"access-time = 70 ns\nmusic/a.ogg\n",
       list + ":1: '70 ns' is not a valid integer value for access-time"},
      {"music/a.ogg\nmusic/c.ogg\n", list + ":2: File not found: " + (dir / "music/c.ogg")},
      {"music/a.ogg\nmusic/\xFF.ogg\n",
       list + ":2: the text is not UTF-8 (byte 0xFF in column 7); save the list file as UTF-8"},
      {"memory = spi\nsize = 1M\nblock = 8K\nmusic/a.ogg\nmusic/big.ogg\n",
       list + ":5: Not enough space on device for " + (dir / "music/big.ogg") +
           "; choose a larger device or list fewer files"},
  };
  for (const auto& c : cases) {
    WriteList(c.text);
    for (const char* command : {"write -o ", "write --dry-run -o "}) {
      const auto run =
          RunImagegenCli(command + Path("x.img") + " --boot empty --list " + Quoted(list));
      EXPECT_EQ(1, run.status) << c.text;
      EXPECT_EQ("imagegen-cli: " + c.error + "\n", run.output) << c.text;
    }
    EXPECT_FALSE(test::PathExists(dir / "x.img")) << c.text;
  }
  // A list and files on the command line together are not understood.
  WriteList("music/a.ogg\n");
  const auto run = RunImagegenCli("write -o " + Path("x.img") + " --list " + Quoted(list) + " " +
                                  Path("music/b.ogg"));
  EXPECT_EQ(2, run.status) << run.output;
}

// The list file and every file it names are inputs: a write whose output would replace one of
// them is refused before any file is made, naming the input by its line.
TEST(ListFileInputs, AnOutputThatIsAnInputIsRefused) {
  struct Case {
    const char* name;
    const char* list;   // the list file's name
    const char* image;  // the image's name
    const char* says;   // the whole message, $DIR for the folder
  } cases[] = {
      {"list file as the image", "a.list", "a.list",
       "imagegen-cli: The list file $DIR/a.list is the file $DIR/a.list that this write would replace; "
       "choose another image name\n"},
      {"list file as the lock file", "w.img.lock", "w.img",
       "imagegen-cli: The list file $DIR/w.img.lock is the file $DIR/w.img.lock that this write would "
       "replace; choose another image name\n"},
      {"listed file as the report", "a.list", "w.img",
       "imagegen-cli: $DIR/a.list:3: the listed file $DIR/w.img.report.txt is the file "
       "$DIR/w.img.report.txt that this write would replace; choose another image name\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder dir;
    test::WriteFileOfSize(dir / "song.ogg", 1000, 1);
    test::WriteFileText(dir / "w.img.report.txt", "an earlier report\n");
    const std::string list = "boot = empty\nsong.ogg\n./w.img.report.txt\n";
    test::WriteFileText(dir / c.list, list);

    const auto run =
        RunImagegenCli("write --list " + Quoted(dir / c.list) + " -o " + Quoted(dir / c.image));
    std::string says = c.says;
    for (size_t at; (at = says.find("$DIR")) != std::string::npos;) says.replace(at, 4, dir.path());
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(says, run.output);
    EXPECT_EQ(list, test::ReadFileText(dir / c.list));
    EXPECT_EQ("an earlier report\n", test::ReadFileText(dir / "w.img.report.txt"));
    EXPECT_FALSE(test::PathExists(dir / "w.img_with_spare.img"));
  }
}

}  // namespace
}  // namespace imagegen
