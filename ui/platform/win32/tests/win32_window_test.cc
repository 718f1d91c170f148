// What only the Win32 platform shows: the native controls' own notifications reaching the
// window's events, the caption, client size, fonts and task bar title as Windows reports them,
// and a list of ten thousand lines that holds no item.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/window_fixture.h"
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
  TForm1& form = StartWindow();
  const HWND window = dynamic_cast<FormServices&>(form.Form()).FormHandle();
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
  TForm1& form = StartWindow();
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
  TForm1& form = StartWindow();
  FileListBox& files = Find<FileListBox>("FileListBox1");
  SendMessageW(HandleOf(files), LB_SETCURSEL, 1, 0);
  Notify(files, LBN_SELCHANGE);
  EXPECT_EQ(Text("Label12"), InFolder("b.ogg"));
  Notify(files, LBN_DBLCLK);
  ASSERT_EQ(form.List().count(), 1);
  EXPECT_EQ(Find<ListBox>("ListBox1").Line(0), InFolder("b.ogg") + " --> will be B_OGG001.OGG");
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

TEST_F(Win32WindowTest, AMissingDriveIsNotReady) {
  StartWindow();
  EXPECT_EQ(TestPlatform().Drive('C').path, "C:\\");
  EXPECT_EQ(TestPlatform().Drive('C').toolTip, "Opens C:\\");
  // Wine maps no drive to Q: unless asked to.
  const DriveFolder missing = TestPlatform().Drive('Q');
  EXPECT_EQ(missing.path, "");
  EXPECT_EQ(missing.notReadyReason, "there is no drive Q:\\");
}

}  // namespace
}  // namespace imagegen::ui
