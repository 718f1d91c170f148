// What only the Win32 platform shows: the native controls' own notifications reaching the
// window's events, the caption, client size, fonts and task bar title as Windows reports them,
// and a list of ten thousand lines that holds no item.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <thread>

#include "os/directory.h"
#include "tests/ui/window_fixture.h"
#include "ui/platform/win32/tests/win32_painted.h"
#include "ui/platform/win32/tests/win32_tool_tips.h"
#include "ui/platform/win32/win32_control.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {
namespace {

HWND HandleOf(Control& control) { return dynamic_cast<NativeControl&>(control).Handle(); }

// What a control sends its parent when the user clicks or picks in it.
void Notify(Control& control, int code) {
  const HWND handle = HandleOf(control);
  SendMessageW(GetParent(handle), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), code),
               LPARAM(handle));
}

std::string TextOf(HWND window) {
  wchar_t text[256];
  return Utf8(std::wstring(text, size_t(GetWindowTextW(window, text, 256))));
}

LOGFONTW FontOf(Control& control) {
  LOGFONTW font{};
  GetObjectW(HFONT(SendMessageW(HandleOf(control), WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

using Win32WindowTest = WindowTest;

TEST_F(Win32WindowTest, CaptionClientSizeAndTaskBarTitleAsWindowsReportsThem) {
  MainWindow& form = StartWindow();
  const HWND window = dynamic_cast<FormServices&>(form.PlatformWindow()).FormHandle();
  EXPECT_EQ(TextOf(window), "KT5428B/KT5428C Pre-Programmed Player Image File Generator");
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 846);
  EXPECT_EQ(client.bottom, 494);
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  // The task bar shows the application's window, which owns the main window.
  EXPECT_EQ(TextOf(GetWindow(window, GW_OWNER)), "Image Generator");
  TestPlatform().SetTitle("2 - Image Generator");
  EXPECT_EQ(TextOf(GetWindow(window, GW_OWNER)), "2 - Image Generator");

  // Both windows show the program's own icon, at the sizes Windows asks for, not its default.
  for (const HWND shown : {window, GetWindow(window, GW_OWNER)}) {
    for (const auto& [kind, size] :
         {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
      const HICON icon = HICON(SendMessageW(shown, WM_GETICON, WPARAM(kind), 0));
      ASSERT_NE(icon, nullptr);
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP picture{};
      GetObjectW(info.hbmColor, sizeof(picture), &picture);
      EXPECT_EQ(picture.bmWidth, GetSystemMetrics(size));
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
  }
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0),
            LRESULT(LoadIconW(nullptr, IDI_APPLICATION)));
}

TEST_F(Win32WindowTest, FontsAreMsSansSerifAtTheirPixelSizes) {
  StartWindow();
  const LOGFONTW info = FontOf(Find<Label>("Label12"));
  EXPECT_EQ(std::wstring(info.lfFaceName), L"MS Sans Serif");
  EXPECT_EQ(info.lfHeight, -11);
  EXPECT_EQ(info.lfWeight, FW_BOLD);
  const LOGFONTW text = FontOf(Find<Label>("Label13"));
  EXPECT_EQ(std::wstring(text.lfFaceName), L"MS Sans Serif");
  EXPECT_EQ(text.lfHeight, -10);
  EXPECT_EQ(text.lfWeight, FW_NORMAL);
}

TEST_F(Win32WindowTest, NotificationsOfTheNativeControlsRaiseTheirEvents) {
  MainWindow& form = StartWindow();
  // A radio button inside a group box: the box passes its controls' notifications on.
  Notify(Find<RadioButton>("bootRP_SPI"), BN_CLICKED);
  EXPECT_TRUE(Checked("bootRP_SPI"));
  EXPECT_TRUE(Checked("isSPI"));
  EXPECT_FALSE(Checked("bootFile"));
  EXPECT_EQ(form.Layout().totalSectors, 32768);

  // The program's own choice raises nothing; the user's pick does.
  ComboBox& sizes = Find<ComboBox>("ComboBox1");
  SendMessageW(HandleOf(sizes), CB_SETCURSEL, 11, 0);
  EXPECT_EQ(form.Layout().totalSectors, 32768);
  Notify(sizes, CBN_SELCHANGE);
  EXPECT_EQ(ChoiceText("ComboBox1"), "1 MByte");
  EXPECT_EQ(form.Layout().totalSectors, 2048);

  Notify(Find<CheckBox>("Override16k"), BN_CLICKED);
  EXPECT_TRUE(Checked("Override16k"));
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(Win32WindowTest, TheUsersClickAndDoubleClickInTheFileList) {
  MakeFile("a.ogg", 1000);
  MakeFile("b.ogg", 1000);
  MainWindow& form = StartWindow();
  FileListBox& files = Find<FileListBox>("FileListBox1");
  // The list box takes several lines: its own click selects the line and gives it the caret.
  SendMessageW(HandleOf(files), LB_SETSEL, TRUE, 1);
  SendMessageW(HandleOf(files), LB_SETCARETINDEX, 1, FALSE);
  Notify(files, LBN_SELCHANGE);
  EXPECT_EQ(Text("Label12"), InFolder("b.ogg"));
  Notify(files, LBN_DBLCLK);
  ASSERT_EQ(form.List().count(), 1);
  EXPECT_EQ(Find<ListBox>("ListBox1").Line(0), InFolder("b.ogg") + " --> will be B_OGG001.OGG");
}

// Enter passes the dialog manager to the list, F5 reads the folder again, and a click on the
// chosen line, which the list box does not tell, shows the file's information again.
TEST_F(Win32WindowTest, TheFileListTakesEnterF5AndAClickOnTheChosenLine) {
  MakeFile("a.ogg", 1000);
  MainWindow& form = StartWindow();
  FileListBox& files = Find<FileListBox>("FileListBox1");
  const HWND handle = HandleOf(files);
  const HWND window = dynamic_cast<FormServices&>(form.PlatformWindow()).FormHandle();
  SendMessageW(handle, LB_SETSEL, TRUE, 0);
  SendMessageW(handle, LB_SETCARETINDEX, 0, FALSE);
  RECT line;
  SendMessageW(handle, LB_GETITEMRECT, 0, LPARAM(&line));
  const LPARAM point = MAKELPARAM(line.left + 5, line.top + 2);
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(handle, WM_LBUTTONUP, 0, point);
  EXPECT_EQ(Text("Label12"), InFolder("a.ogg"));

  MakeFile("b.ogg", 1000);
  SendMessageW(handle, WM_KEYDOWN, VK_F5, 0);
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(files.FileName(), InFolder("a.ogg"));

  MSG enter{handle, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(window, &enter));
  EXPECT_EQ(form.List().count(), 1);

  wchar_t text[64];
  GetMenuStringW(GetMenu(window), 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&File");
}

// The list box's own Shift+click and Ctrl+click choose several files, Ctrl+A all of them, and
// Enter adds every chosen file.
TEST_F(Win32WindowTest, TheFileListChoosesSeveralFilesThatEnterAdds) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 1000);
  MainWindow& form = StartWindow();
  FileListBox& files = Find<FileListBox>("FileListBox1");
  const HWND handle = HandleOf(files);
  const auto click = [&](int row, WPARAM keys) {
    RECT line;
    SendMessageW(handle, LB_GETITEMRECT, WPARAM(row), LPARAM(&line));
    const LPARAM point = MAKELPARAM(line.left + 5, line.top + 2);
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
    SendMessageW(handle, WM_LBUTTONUP, keys, point);
  };
  click(0, 0);
  click(2, MK_SHIFT);
  click(1, MK_CONTROL);
  EXPECT_EQ(files.ChosenRows(), (std::vector<int>{0, 2}));
  SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(form.List().count(), 2);
  EXPECT_EQ(std::string(form.List().entry(1).path), os::JoinPath(Folder(), "c.ogg"));

  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(handle, WM_KEYDOWN, 'A', 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(files.ChosenRows(), (std::vector<int>{0, 1, 2, 3}));
}

// Recent Lists opens from the File menu, greyed while it is empty; a hidden item is out of the
// menu and comes back in its place; a submenu's item sends its command as the others do.
TEST_F(Win32WindowTest, RecentListsIsASubmenuAndHiddenItemsLeaveTheMenu) {
  MakeFile("a.ogg", 1000);
  MainWindow& form = StartWindow();
  Click("emptyBoot");
  const HWND window = dynamic_cast<FormServices&>(form.PlatformWindow()).FormHandle();
  const HMENU file = GetSubMenu(GetMenu(window), 0);
  const auto textAt = [](HMENU menu, int place) {
    wchar_t text[256];
    const int length = GetMenuStringW(menu, UINT(place), text, 256, MF_BYPOSITION);
    return Utf8(std::wstring(text, size_t(std::max(length, 0))));
  };
  int recent = -1;
  for (int i = 0; i < GetMenuItemCount(file); ++i)
    if (textAt(file, i) == "&Recent Lists") recent = i;
  ASSERT_GE(recent, 0);
  const HMENU lists = GetSubMenu(file, recent);
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(GetMenuItemCount(lists), 0);
  EXPECT_TRUE(GetMenuState(file, UINT(recent), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(textAt(file, recent + 1), "&Write Image File...\tCtrl+W");

  form.lastFolderItem->SetText({"Go to Last Folder: C:\\Music", 'G'});
  form.lastFolderItem->SetVisible(true);
  EXPECT_EQ(textAt(file, recent + 1), "&Go to Last Folder: C:\\Music");

  dialogs_.saveAnswers = {InFolder("songs.txt")};
  ChooseMenu("SaveImageList1");
  ASSERT_EQ(GetMenuItemCount(lists), 1);
  EXPECT_EQ(textAt(lists, 0), "&1 " + InFolder("songs.txt"));
  EXPECT_FALSE(GetMenuState(file, UINT(recent), MF_BYPOSITION) & MF_GRAYED);
  Click("AddAll");
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(lists, 0), 0), 0);
  EXPECT_EQ(form.List().count(), 0);  // the list as saved, before Add All
}

TEST_F(Win32WindowTest, ListsHoldTenThousandLinesWithoutItems) {
  StartWindow();
  ListBox& lines = Find<ListBox>("ListBox1");
  EXPECT_TRUE(GetWindowLongW(HandleOf(lines), GWL_STYLE) & LBS_NODATA);
  lines.ShowLines(10000);
  EXPECT_EQ(SendMessageW(HandleOf(lines), LB_GETCOUNT, 0, 0), 10000);
  lines.ShowLines(0);
  EXPECT_EQ(lines.Count(), 0);
}

// The image list's own messages: the native selection, the keys, a drag with the mouse and
// files dropped from the Explorer reach the window's events.
TEST_F(Win32WindowTest, TheImageListTakesKeysDragsAndDroppedFiles) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 1000);
  MainWindow& form = StartWindow();
  Click("AddAll");
  ListBox& list = Find<ListBox>("ListBox1");
  const HWND handle = HandleOf(list);
  EXPECT_TRUE(GetWindowLongW(handle, GWL_STYLE) & LBS_EXTENDEDSEL);
  auto paths = [&] {
    std::string names;
    for (int i = 0; i < form.List().count(); ++i)
      names += std::filesystem::path(form.List().entry(i).path).filename().string();
    return names;
  };
  ASSERT_EQ(paths(), "a.oggb.oggc.oggd.ogg");

  // Ctrl+Down moves the entry selected natively; Delete removes it.
  SendMessageW(handle, LB_SETSEL, TRUE, 0);
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(handle, WM_KEYDOWN, VK_DOWN, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(paths(), "b.ogga.oggc.oggd.ogg");
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1}));
  SendMessageW(handle, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(paths(), "b.oggc.oggd.ogg");

  // Pressed on the selected first line, dragged and let go in the lower half of the last.
  list.SelectRows({0});
  const int line = int(SendMessageW(handle, LB_GETITEMHEIGHT, 0, 0));
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, line / 2));
  SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 2 * line + line - 2));
  SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 2 * line + line - 2));
  EXPECT_EQ(paths(), "c.oggd.oggb.ogg");
  // Pressed and let go without a move: a plain click, which chooses that line alone.
  list.SelectRows({0, 1});
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, line + 1));
  SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, line + 1));
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(paths(), "c.oggd.oggb.ogg");
  // Pressed on a line not selected and dragged into the upper half of the first: that line
  // alone moves, the selection is not widened to the lines passed over.
  list.SelectRows({0});
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2 * line + 1));
  SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 2));
  SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 2));
  EXPECT_EQ(paths(), "b.oggc.oggd.ogg");

  // Files dropped from the Explorer: a DROPFILES block of wide paths, each ended by a zero.
  MakeFolder("more");
  MakeFile("more/e.ogg", 1000);
  std::wstring dropped = Wide(InFolder("a.ogg")) + L'\0' + Wide(InFolder("more")) + L'\0' + L'\0';
  const HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + dropped.size() * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::copy(dropped.begin(), dropped.end(), reinterpret_cast<wchar_t*>(files + 1));
  GlobalUnlock(drop);
  SendMessageW(handle, WM_DROPFILES, WPARAM(drop), 0);
  EXPECT_EQ(paths(), "b.oggc.oggd.ogga.ogge.ogg");
  EXPECT_TRUE(dialogs_.shown.empty());
}

// What the usage bar paints on the screen is the bitmap the layout display drew, pixel for pixel.
TEST_F(Win32WindowTest, TheUsageBarPaintsTheDisplaysPixels) {
  MakeFile("a.ogg", 400 * 512);
  MakeFile("b.ogg", 1048576);
  StartWindow();
  Click("bootRP_SPI");
  Click("AddAll");
  Picture& picture = Find<Picture>("Image1");
  const RgbBitmap shown = picture.Shown();
  ASSERT_EQ(shown.Width(), 501);
  ASSERT_EQ(shown.Height(), 20);

  const RgbBitmap painted = PaintedClient(HandleOf(picture), PRF_CLIENT, Rgb{0, 0, 0});
  ASSERT_EQ(painted.Width(), shown.Width());
  ASSERT_EQ(painted.Height(), shown.Height());
  int differing = 0;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) differing += painted.At(x, y) != shown.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(shown.At(4, 0), (Rgb{0, 128, 0}));  // the files' green, so the bar is not blank
}

// A file the player will not play: its line is drawn with the red mark before its text, and the
// list's tooltip says why while the mouse is over that line, and nothing over an empty place.
TEST_F(Win32WindowTest, AMarkedLineShowsTheMarkAndItsToolTip) {
  MakeFile("words.ogg", 700);
  MainWindow& form = StartWindow();
  Click("AddAll");
  ListBox& list = Find<ListBox>("ListBox1");
  const HWND handle = HandleOf(list);
  const int line = int(SendMessageW(handle, LB_GETITEMHEIGHT, 0, 0));
  const RgbBitmap painted = PaintedListLine(handle, 0, 100);
  int red = 0;
  for (int x = 0; x < 20; ++x) red += painted.At(x, line / 2) == Rgb{0xD0, 0x20, 0x20};
  EXPECT_GE(red, 4);  // the mark's middle row: red on both sides of the exclamation mark

  const HWND formWindow = dynamic_cast<FormServices&>(form.PlatformWindow()).FormHandle();
  const HWND tips = ToolTipsOf(formWindow);
  ASSERT_NE(tips, nullptr);
  // The tip's last line: a line the list cuts shows whole before the reason.
  auto reason = [&](int y) {
    const std::string tip = ToolTipAt(formWindow, handle, POINT{5, y});
    return tip.substr(tip.find('\n') + 1);
  };
  EXPECT_EQ(reason(line / 2),
            "The player will not play this file: it is not Ogg Vorbis (it does not look like "
            "audio)");
  EXPECT_EQ(ToolTipAt(formWindow, handle, POINT{5, line * 3}), "");
  EXPECT_EQ(reason(line / 2).substr(0, 35), "The player will not play this file:");
}

TEST_F(Win32WindowTest, AMissingDriveIsNotReady) {
  StartWindow();
  EXPECT_EQ(TestPlatform().Drive('C').path, "C:\\");
  EXPECT_EQ(TestPlatform().Drive('C').toolTip, "Opens C:\\");
  // Wine maps no drive to Q: unless asked to.
  const DriveFolder missing = TestPlatform().Drive('Q');
  EXPECT_EQ(missing.path, "");
  EXPECT_EQ(missing.notReadyReason, "there is no drive Q:\\");
}

// The conversion's window is owned by the main window, so that it stays over it; its WM_CLOSE
// hides it and leaves the event loop running.
TEST_F(Win32WindowTest, TheConversionDialogIsOwnedByTheMainWindowAndClosingItEndsNothing) {
  MainWindow& form = StartWindow();
  const HWND window = dynamic_cast<FormServices&>(form.PlatformWindow()).FormHandle();
  ChooseMenu("AddAndConvertAudio1");
  Window& dialog = form.Conversion()->PlatformWindow();
  const HWND dialogHandle = dynamic_cast<FormServices&>(dialog).FormHandle();
  EXPECT_EQ(GetWindow(dialogHandle, GW_OWNER), window);
  EXPECT_EQ(TextOf(dialogHandle), "Add and Convert Audio");
  RECT client;
  GetClientRect(dialogHandle, &client);
  EXPECT_EQ(client.right, 470);
  EXPECT_EQ(client.bottom, 346);
  EXPECT_EQ(GetParent(HandleOf(*dialog.FindControl("startConvert"))), dialogHandle);
  EXPECT_EQ(form.PlatformWindow().FindControl("startConvert"), nullptr);
  EXPECT_TRUE(dialog.Visible());
  SendMessageW(dialogHandle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(dialog.Visible());
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no WM_QUIT";
}

// Tasks posted from another thread run on the UI thread, in order, when the event loop runs.
TEST_F(Win32WindowTest, TasksPostedFromAnotherThreadRunOnTheUiThreadInOrder) {
  std::vector<int> ran;
  std::vector<DWORD> threads;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      TestPlatform().PostToUiThread([&, i] {
        ran.push_back(i);
        threads.push_back(GetCurrentThreadId());
      });
  });
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";
  TestPlatform().ProcessEvents();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (const DWORD id : threads) EXPECT_EQ(id, GetCurrentThreadId());
}

}  // namespace
}  // namespace imagegen::ui
