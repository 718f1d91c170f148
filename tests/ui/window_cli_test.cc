// One image list file, two ways to the image: the window that saved the list writes the same
// bytes as imagegen-cli write --list of it.
#include <fstream>
#include <iterator>

#include "imagegen_version.h"
#include "tests/cli_runner.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(WindowTest, AListFileMakesTheSameImageInTheWindowAndOnTheCommandLine) {
  MakeFile("a.ogg", 1000);
  MakeFile("b.ogg", 70000);
  MakeFile("c.ogg", 300000);
  StartWindow();
  Click(Firmware().spiPlayerBoot);
  Click(Browser().addAllButton);
  ListBox& list = *form_->imageListBox;
  list.ClickRow(2, ClickKind::alone);
  list.DragSelectedRowsTo(0);  // c.ogg first: the list's order is the one written
  dialogs_.saveAnswers.push_back(InFolder("player.txt"));
  Click(form_->saveListItem);
  dialogs_.saveAnswers.push_back(InFolder("window.img"));
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;

  const test::CliRun run =
      test::RunImagegenCli("write --list " + test::Quoted(InFolder("player.txt")) + " -o " +
                           test::Quoted(InFolder("cli.img")));
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* suffix : {"", "_with_spare.img"}) {
    const std::string window = Contents(InFolder("window.img") + suffix);
    ASSERT_GT(window.size(), 371000u) << suffix;
    EXPECT_TRUE(window == Contents(InFolder("cli.img") + suffix)) << "differs: " << suffix;
  }
}

#ifndef _WIN32
// imagegen --help and --version answer where no window can open: over ssh, in a script.
TEST(WindowProgram, HelpAndVersionNeedNoDisplay) {
  const std::string noDisplay =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
      IMAGEGEN_WINDOW_PROGRAM;
  const test::CliRun version = test::RunShell(noDisplay + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind(std::string("imagegen ") + kVersion + "\n", 0), 0u)
      << version.output;
  const test::CliRun help = test::RunShell(noDisplay + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: imagegen [FILE]\n", 0), 0u) << help.output;
  // The window itself needs the display, and says so.
  const test::CliRun window = test::RunShell(noDisplay + " list.txt");
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.output.find("run it in a desktop session"), std::string::npos) << window.output;
}
#endif

}  // namespace
}  // namespace imagegen::ui
