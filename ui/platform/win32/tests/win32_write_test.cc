// A write from the window on Windows gives the same bytes as imagegen-cli.exe for the same
// device and files: the default 512 MBytes NAND device, without boot code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using Win32WriteTest = WindowTest;

TEST_F(Win32WriteTest, TheWindowWritesTheBytesOfTheCommandLine) {
  MakeFolder("songs");
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
    MakeFile(std::string("songs/") + name, 700 * 1024 + name[0]);
  std::filesystem::current_path(folder_ / "songs");
  StartWindow();
  Click("emptyBoot");
  Click("AddAll");
  const std::string fromWindow = InFolder("window.img");
  dialogs_.saveAnswers.push_back(fromWindow);
  Click("ExportImage");
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;

  const std::string fromCli = InFolder("cli.img");
  // cmd.exe drops the outermost quotes of a command that begins with one.
  const std::string command = "\"\"" IMAGEGEN_CLI "\" write -o \"" + fromCli +
                              "\" --boot empty \"" + InFolder("songs") + "\" >NUL\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* suffix : {"", "_with_spare.img"}) {
    const std::string window = Contents(fromWindow + suffix);
    ASSERT_GT(window.size(), 3u * 700 * 1024) << suffix;
    EXPECT_TRUE(window == Contents(fromCli + suffix)) << "differs: " << suffix;
  }
}

}  // namespace
}  // namespace imagegen::ui
