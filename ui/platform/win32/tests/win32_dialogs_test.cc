// The file dialogs of Windows itself, answered by a timer that types a name into them and
// presses OK as a user does: a name typed without an extension takes the one of the type chosen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>

#include "tests/ui/window_fixture.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {
namespace {

// What the timer does with the dialog once it shows: the name typed into its name box, then OK.
struct Answer {
  std::wstring name;
  int ticks = 0;  // a dialog not found after many ticks is given up: the test must not hang
};
Answer answer;

bool ClassIs(HWND window, const wchar_t* name) {
  wchar_t found[64];
  return GetClassNameW(window, found, 64) > 0 && std::wcscmp(found, name) == 0;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  if (!ClassIs(window, L"#32770") || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

BOOL CALLBACK FindNameBox(HWND child, LPARAM found) {
  if (!ClassIs(child, L"Edit") || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

void CALLBACK TypeAndPressOk(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr, nameBox = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, LPARAM(&dialog));
  if (dialog) EnumChildWindows(dialog, FindNameBox, LPARAM(&nameBox));
  if (!nameBox) {
    if (++answer.ticks > 100 && dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  KillTimer(nullptr, timer);
  SetWindowTextW(nameBox, answer.name.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

using Win32DialogsTest = WindowTest;

// Wine's dialogs, the Common Item Dialog among them, still end the program on a path past 260
// characters typed into them, so that only Windows itself can show the long paths.
TEST_F(Win32DialogsTest, ANameTypedWithoutAnExtensionTakesTheChosenTypes) {
  StartWindow();
  answer = {L"player-list"};
  SetTimer(nullptr, 0, 100, TypeAndPressOk);
  const std::optional<std::string> chosen =
      TestPlatform().StandardDialogs().AskSavePath(Folder() + "\\", "Image List|*.txt");
  EXPECT_EQ(chosen.value_or("cancelled"), Folder() + "\\player-list.txt");
}

}  // namespace
}  // namespace imagegen::ui
