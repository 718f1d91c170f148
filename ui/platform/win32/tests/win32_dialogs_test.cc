// The file dialogs of Windows itself, answered by a timer that types a name into them and
// presses OK as a user does: a folder whose path is past 260 characters opens, and a name typed
// without an extension takes the one of the type chosen.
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

TEST_F(Win32DialogsTest, ASaveInAFolderPastTwoHundredSixtyCharactersTakesTheTypesExtension) {
  // Made through the system's long form of a path, which the classic calls refuse past 260.
  std::wstring folder = Wide(Folder());
  for (wchar_t part = L'a'; folder.size() <= 300; ++part) {
    folder += L"\\" + std::wstring(60, part);
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
  }
  StartWindow();
  answer = {L"player-list"};
  SetTimer(nullptr, 0, 100, TypeAndPressOk);
  const std::optional<std::string> chosen =
      TestPlatform().StandardDialogs().AskSavePath(Utf8(folder) + "\\", "Image List|*.txt");
  ASSERT_TRUE(chosen) << "the dialog was cancelled";
  EXPECT_EQ(*chosen, Utf8(folder) + "\\player-list.txt");
}

}  // namespace
}  // namespace imagegen::ui
