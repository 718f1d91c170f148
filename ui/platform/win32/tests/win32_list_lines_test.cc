// The lists on Win32: a line too long for the image list scrolls into view and shows whole in the
// form's tooltip, before a marked line's reason, and the tip breaks between the two; the
// browsing lists' tooltips show a long name whole; every list shows where the keyboard focus
// is, with nothing selected.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/platform/win32/tests/win32_painted.h"
#include "ui/platform/win32/tests/win32_tool_tips.h"
#include "ui/platform/win32/win32_control.h"

namespace imagegen::ui {
namespace {

HWND HandleOf(Control& control) { return dynamic_cast<NativeControl&>(control).Handle(); }

// The middle of the row's line in the list's client area.
POINT LineMiddle(HWND list, int row) {
  RECT line{};
  SendMessageW(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&line));
  return {(line.left + line.right) / 2, (line.top + line.bottom) / 2};
}

class Win32ListLinesTest : public WindowTest {
 protected:
  HWND FormHandle() { return dynamic_cast<FormServices&>(form_->PlatformWindow()).FormHandle(); }
  const std::string longName_ =
      "a song whose name runs on and on past the edge of every list of the window.ogg";
};

TEST_F(Win32ListLinesTest, ALongLineShowsWholeInItsListsToolTip) {
  MakeFile(longName_, 700);
  MakeFile("a.ogg", 700);
  StartWindow();
  FileListBox& files = Find<FileListBox>("FileListBox1");
  files.Open(FileRow(longName_));
  ListBox& image = Find<ListBox>("ListBox1");
  const HWND imageList = HandleOf(image);
  EXPECT_TRUE(GetWindowLongW(imageList, GWL_STYLE) & WS_HSCROLL);  // the bar is shown
  // A click on the bar's right arrow moves a few characters, then back to the start.
  SendMessageW(imageList, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_GE(GetScrollPos(imageList, SB_HORZ), 10);
  SendMessageW(imageList, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(GetScrollPos(imageList, SB_HORZ), 0);
  EXPECT_EQ(ToolTipAt(FormHandle(), imageList, LineMiddle(imageList, 0)),
            image.Line(0) +
                "\nThe player will not play this file: it is not Ogg Vorbis (it does not look "
                "like audio)");
  // A width of its own, without which the tip would show the line feed as a mark on one line.
  EXPECT_GT(SendMessageW(ToolTipsOf(FormHandle()), TTM_GETMAXTIPWIDTH, 0, 0), 0);

  const HWND fileList = HandleOf(files);
  EXPECT_EQ(ToolTipAt(FormHandle(), fileList, LineMiddle(fileList, FileRow(longName_))), longName_);
  EXPECT_EQ(ToolTipAt(FormHandle(), fileList, LineMiddle(fileList, FileRow("a.ogg"))), "");
}

// Wine draws the window's face a little wider than it measures it: the list scrolls as far as
// the widest line reaches drawn, so that at the end its last letter shows whole.
TEST_F(Win32ListLinesTest, ScrolledToTheEndALongLineShowsItsLastLetterWhole) {
  MakeFile(longName_, 700);
  StartWindow();
  ShowWindow(FormHandle(), SW_SHOWNOACTIVATE);
  Find<FileListBox>("FileListBox1").Open(FileRow(longName_));
  ListBox& image = Find<ListBox>("ListBox1");
  image.SelectRows({});
  const HWND list = HandleOf(image);
  SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30000), 0);
  ASSERT_GT(GetScrollPos(list, SB_HORZ), 0);
  RECT client, line;
  GetClientRect(list, &client);
  SendMessageW(list, LB_GETITEMRECT, 0, LPARAM(&line));
  const RgbBitmap painted = PaintedClient(list, PRF_CLIENT | PRF_ERASEBKGND, Rgb{0, 0, 0});
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const Rgb background{GetRValue(window), GetGValue(window), GetBValue(window)};
  int reach = 0;
  for (int y = std::max(0, int(line.top)); y < std::min(line.bottom, client.bottom); ++y)
    for (int x = 0; x < client.right; ++x)
      if (painted.At(x, y) != background) reach = std::max(reach, x + 1);
  EXPECT_GT(reach, 0);
  EXPECT_LT(reach, client.right);  // a column of the list's colour after the last letter
  ShowWindow(FormHandle(), SW_HIDE);
}

// Shown anew, the list measures the lines in view at once and the others as they are drawn: a
// long line scrolled out of view widens the list again once it is drawn.
// (A short name, for short paths: the other lines fit the list.)
TEST_F(Win32ListLinesTest, LongLineOutOfView) {
  MakeFile(longName_, 700);
  for (int i = 100; i < 250; ++i) MakeFile("s" + std::to_string(i) + ".ogg", 700);
  StartWindow();
  ShowWindow(FormHandle(), SW_SHOWNOACTIVATE);
  Click("AddAll");
  ListBox& image = Find<ListBox>("ListBox1");
  ASSERT_EQ(image.Count(), 151);
  image.SelectRows({150});
  image.PressKey(ListKey::moveUp);  // the lines shown anew, the last ones in view
  ASSERT_FALSE(image.RowShown(0));
  ASSERT_FALSE(image.ScrollsSideways());
  const HWND list = HandleOf(image);
  SendMessageW(list, LB_SETTOPINDEX, 0, 0);
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestPlatform().ProcessEvents();
  EXPECT_TRUE(image.ScrollsSideways());
  ShowWindow(FormHandle(), SW_HIDE);
}

TEST_F(Win32ListLinesTest, EveryListShowsItHasTheFocusWithNothingSelected) {
  MakeFile("a.ogg", 700);
  StartWindow();
  ShowWindow(FormHandle(), SW_SHOWNOACTIVATE);
  Find<FileListBox>("FileListBox1").Open(FileRow("a.ogg"));
  Find<ListBox>("ListBox1").SelectRows({});
  for (const char* name : {"ListBox1", "FileListBox1", "DirectoryListBox1"}) {
    SCOPED_TRACE(name);
    const HWND list = HandleOf(Find<Control>(name));
    SetFocus(FormHandle());
    const RgbBitmap before = PaintedClient(list, PRF_CLIENT | PRF_ERASEBKGND, Rgb{0, 0, 0});
    SetFocus(list);
    ASSERT_EQ(GetFocus(), list);
    EXPECT_NE(PaintedClient(list, PRF_CLIENT | PRF_ERASEBKGND, Rgb{0, 0, 0}), before);
  }
  ShowWindow(FormHandle(), SW_HIDE);
}

}  // namespace
}  // namespace imagegen::ui
