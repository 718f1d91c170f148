// Browsing from the window: the file list keeps up with its folder (after a write, on F5, when
// files come and go on disk, when the current folder is opened again), Enter in the browsing
// lists, the folder list's lines and their order, and the chosen file's information shown
// again by a click on it.
#include <chrono>
#include <thread>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

using Names = std::vector<std::string>;

class WindowBrowsingTest : public WindowTest {
 protected:
  FileListBox& Files() { return *Browser().fileList; }
  DirectoryListBox& Folders() { return *Browser().folderList; }
  // Runs the event loop until the file list shows names, for at most a few seconds: the
  // system tells of a folder's change a moment after it.
  bool FilesBecome(const Names& names) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      TestPlatform().ProcessEvents();
      if (Files().Names() == names) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(WindowBrowsingTest, AWrittenImageShowsInTheFileListAtOnce) {
  MakeFile("a.ogg", 1000);
  StartWindow();
  Click(Firmware().noBootCode);
  ClickFile("a.ogg");
  Click(Browser().addAllButton);
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  EXPECT_EQ(Files().Names(),
            (Names{"a.ogg", "out.img", "out.img.report.txt", "out.img_with_spare.img"}));
  // The chosen file stays chosen.
  EXPECT_EQ(Files().FileName(), InFolder("a.ogg"));
}

TEST_F(WindowBrowsingTest, FilesThatComeAndGoOnDiskShowWhenTheEventLoopRuns) {
  MakeFile("a.ogg", 10);
  MakeFile("b.ogg", 10);
  StartWindow();
  ClickFile("b.ogg");
  MakeFile("c.ogg", 10);
  EXPECT_TRUE(FilesBecome({"a.ogg", "b.ogg", "c.ogg"}));
  EXPECT_EQ(Files().FileName(), InFolder("b.ogg"));

  // The chosen file deleted: no file is chosen, and its size is no longer shown.
  ASSERT_NE(Text(Browser().fileSizeLabel), "");
  std::filesystem::remove(InFolder("b.ogg"));
  EXPECT_TRUE(FilesBecome({"a.ogg", "c.ogg"}));
  EXPECT_EQ(Files().FileName(), "");
  EXPECT_EQ(Text(Browser().fileSizeLabel), "");
}

TEST_F(WindowBrowsingTest, F5AndOpeningTheCurrentFolderReadItAgain) {
  MakeFile("a.ogg", 10);
  StartWindow();
  // Read at once, without the event loop.
  MakeFile("b.ogg", 10);
  Files().PressKey(BrowseKey::reread);
  EXPECT_EQ(Files().Names(), (Names{"a.ogg", "b.ogg"}));

  MakeFile("c.ogg", 10);
  Folders().PressKey(BrowseKey::reread);
  EXPECT_EQ(Files().Names(), (Names{"a.ogg", "b.ogg", "c.ogg"}));

  std::filesystem::remove(InFolder("a.ogg"));
  Folders().Open(Folders().CurrentRow());
  EXPECT_EQ(Folders().Directory(), Folder());
  EXPECT_EQ(Files().Names(), (Names{"b.ogg", "c.ogg"}));
}

// The chain from the root, each folder two spaces deeper, then the subfolders one step deeper
// still, without the hidden one, and in the order the file list gives the same names.
TEST_F(WindowBrowsingTest, TheFolderListShowsTheChainAndOrdersSubfoldersAsTheFileList) {
  for (const char* name : {"b", "_x", "A", "c"}) {
    MakeFolder(name);
    MakeFile(std::string(name) + ".ogg", 1);
  }
  MakeFolder(".hidden");
  StartWindow();
  const int current = Folders().CurrentRow();
  EXPECT_EQ(Folders().Line(0).find(' '), std::string::npos);
  for (int row = 1; row < Folders().Count(); ++row) {
    const std::string line = Folders().Line(row);
    EXPECT_EQ(line.find_first_not_of(' '), size_t(2 * std::min(row, current + 1))) << line;
  }
  Names subfolders;
  for (int row = current + 1; row < Folders().Count(); ++row)
    subfolders.push_back(Folders().Line(row).substr(2 * (current + 1)) + ".ogg");
  EXPECT_EQ(subfolders, Files().Names());
  EXPECT_EQ(subfolders, (Names{"_x.ogg", "A.ogg", "b.ogg", "c.ogg"}));
}

TEST_F(WindowBrowsingTest, EnterOpensTheFocusedFolderAndAddsTheFocusedFile) {
  MakeFolder("sub");
  StartWindow();
  std::ofstream(InFolder("sub/song.ogg"), std::ios::binary) << std::string(1000, 'x');
  Folders().FocusRow(Folders().Count() - 1);
  Folders().PressKey(BrowseKey::open);
  ASSERT_EQ(Folders().Directory(), InFolder("sub"));
  ASSERT_EQ(Files().Names(), (Names{"song.ogg"}));

  Files().Choose(0);
  Files().PressKey(BrowseKey::open);
  ASSERT_EQ(form_->List().count(), 1);
  EXPECT_EQ(form_->List().entry(0).sectors, 2);
}

TEST_F(WindowBrowsingTest, ClickingTheChosenFileShowsItsInformationAgain) {
  MakeFile("song.ogg", 1048576);
  StartWindow();
  ClickFile("song.ogg");
  ASSERT_EQ(Text(Browser().fileInfoLabel), InFolder("song.ogg"));
  DoubleClickFile("song.ogg");  // adding it clears the information
  ASSERT_EQ(Text(Browser().fileInfoLabel), "");
  ClickFile("song.ogg");
  EXPECT_EQ(Text(Browser().fileInfoLabel), InFolder("song.ogg"));
  EXPECT_EQ(Text(Browser().fileSizeLabel), "Size: 1.0M (2048 sectors) (fits to device)");
}

}  // namespace
}  // namespace imagegen::ui
