// Lines too long for their lists: the image list scrolls sideways to a line's end and shows the
// whole line in the line's tooltip, before the reason a marked line gives; the folder and file
// lists end a long name with "…" and show it whole in the tooltip. Lines that fit have no
// tooltip of their own.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowLongLinesTest : public WindowTest {
 protected:
  // A name far wider than any of the window's lists.
  static std::string LongName(const std::string& end) {
    return "A folder whose name runs on and on past the edge of every list of the window " + end;
  }
};

TEST_F(WindowLongLinesTest, TheImageListScrollsToALongLineAndShowsItWholeBeforeItsReason) {
  const std::string folder = LongName("songs");
  MakeFolder(folder);
  MakeFile(folder + "/x.ogg", 700);  // not a song: its line is marked
  MainWindow& form = StartWindow();
  ListBox& list = *form_->imageListBox;
  EXPECT_FALSE(list.ScrollsSideways());

  form.Browser().folderList->SetDirectory(InFolder(folder));
  DoubleClickFile("x.ogg");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.ScrollsSideways());
  const std::string line = list.Line(0);
  EXPECT_TRUE(line.ends_with("x.ogg --> will be X_OGG001.OGG")) << line;
  EXPECT_EQ(list.RowToolTip(0),
            line +
                "\nThe player will not play this file: it is not Ogg Vorbis (it does not look "
                "like audio)");

  // Without the long line there is nothing to scroll to.
  list.SelectRows({0});
  list.PressKey(ListKey::remove);
  EXPECT_FALSE(list.ScrollsSideways());
}

TEST_F(WindowLongLinesTest, TheBrowsingListsShowALongNameWholeInItsTooltipOnly) {
  const std::string longFolder = LongName("below");
  const std::string longFile = LongName("song.ogg");
  MakeFolder(longFolder);
  MakeFolder("sub");
  MakeFile(longFile, 512);
  MakeFile("a.ogg", 512);
  MainWindow& form = StartWindow();

  DirectoryListBox& folders = *form.Browser().folderList;
  auto folderRow = [&](const std::string& name) {
    for (int row = 0; row < folders.Count(); ++row)
      if (folders.Line(row).ends_with(" " + name) || folders.Line(row) == name) return row;
    return -1;
  };
  ASSERT_GE(folderRow(longFolder), 0);
  // The line itself stays whole: only its display ends with "…".
  EXPECT_TRUE(folders.Line(folderRow(longFolder)).ends_with(longFolder));
  EXPECT_EQ(folders.RowToolTip(folderRow(longFolder)), longFolder);
  EXPECT_EQ(folders.RowToolTip(folderRow("sub")), "");

  FileListBox& files = *form.Browser().fileList;
  EXPECT_EQ(files.RowToolTip(FileRow(longFile)), longFile);
  EXPECT_EQ(files.RowToolTip(FileRow("a.ogg")), "");
}

}  // namespace
}  // namespace imagegen::ui
