/*
 * Backs a folder list and a file list with Win32 list boxes. One subclass procedure turns keys and
 * mouse messages of both into BrowseInput calls, while double clicks and changed selections arrive
 * through Notify. Opening a folder in the file list also makes it the process's current directory,
 * from which relative paths are resolved, and starts a watch on it. A window timer polls that
 * watch and has the list reread once it is signalled.
 */
#include "ui/platform/win32/win32_file_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "os/directory.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

constexpr UINT_PTR kChangeTimer = 1;
constexpr UINT kChangeCheckMilliseconds = 300;

// The timer hands over only the window, so the control is found through its user data. The cast
// gives null for an empty slot or another kind of control, and the tick then does nothing.
void CALLBACK CheckFolder(HWND list, UINT, UINT_PTR, DWORD) {
  auto* native = reinterpret_cast<NativeControl*>(GetWindowLongPtrW(list, GWLP_USERDATA));
  if (auto* files = dynamic_cast<Win32FileListBox*>(native)) files->CheckForChanges();
}

// LB_ITEMFROMPOINT names the nearest line even for a point outside and flags that in the high
// word, which becomes -1 here.
int ListRow(HWND list, LPARAM point) {
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
  return HIWORD(hit) ? -1 : int(LOWORD(hit));
}

LRESULT CALLBACK BrowseProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
  auto* input = reinterpret_cast<BrowseInput*>(data);
  switch (message) {
    case WM_NCDESTROY:
      // The subclass has to go before its window does; the message still travels on to the list
      // box below.
      RemoveWindowSubclass(list, BrowseProcedure, 0);
      break;
    case WM_GETDLGCODE: {
      // Enter is the list's, not the dialog manager's default button.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const LRESULT code = DefSubclassProc(list, message, wParam, lParam);
      // lParam is null when the question is not about one message. Then, and for other keys, the
      // list box's own answer stands, so Tab still moves the focus.
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return code | DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        input->PressKey(BrowseKey::selectAll);
        return 0;
      }
      if (wParam == VK_RETURN || wParam == VK_F5) {
        input->PressKey(wParam == VK_RETURN ? BrowseKey::open : BrowseKey::reread);
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      // The list box tells a click only when it changes the chosen line; one on the chosen
      // line is told here.
      const int before = int(SendMessageW(list, LB_GETCURSEL, 0, 0));
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      const int row = ListRow(list, lParam);
      if (input->pressedOnChosenLine && row >= 0 && row == before &&
          row == int(SendMessageW(list, LB_GETCURSEL, 0, 0)))
        input->ClickedChosenLine();
      input->pressedOnChosenLine = false;
      return result;
    }
    case WM_MOUSEMOVE:
      input->MouseOverRow(ListRow(list, lParam));
      break;
    case WM_LBUTTONDOWN: {
      const int row = ListRow(list, lParam);
      // Noted before the list box sees the press and moves the selection. Without the test for row
      // >= 0, a press off the lines with nothing chosen would match, as both are -1.
      input->pressedOnChosenLine = row >= 0 && row == int(SendMessageW(list, LB_GETCURSEL, 0, 0));
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

// Only the address of input is kept, so it must stay valid for as long as the window can receive
// messages.
void ListenToBrowseInput(HWND list, BrowseInput& input) {
  SetWindowSubclass(list, BrowseProcedure, 0, DWORD_PTR(&input));
}

std::wstring FullFolderPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    // The result excludes the NUL when the path fits and includes it when the buffer is too small.
    // A path of 300 characters first gives 301, then 300 in a buffer of 301, which ends the loop.
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  // Trailing separators go, but not the root's: C: alone would mean the current folder of that
  // drive.
  std::string folder = Utf8(full);
  while (folder.size() > os::PathRootLength(folder) && folder.back() == '\\') folder.pop_back();
  return Wide(folder);
}

Win32DirectoryListBox::Win32DirectoryListBox(const ControlHost& host, const ControlPlace& place)
    : Win32LineList(host, place) {
  ListenToBrowseInput(handle_, *this);
}

std::string Win32DirectoryListBox::FullPath(const std::string& shown) const {
  return Utf8(FullFolderPath(Wide(shown)));
}

void Win32DirectoryListBox::Notify(int code) {
  if (code == LBN_DBLCLK) Open(SelectedRow());
}

void Win32DirectoryListBox::ShowLines() {
  SetLineCount(0);
  SetLineCount(Count());
  SelectRow(CurrentRow());
}

Win32FileListBox::Win32FileListBox(const ControlHost& host, const ControlPlace& place)
    : Win32LineList(host, place, LBS_EXTENDEDSEL) {
  ListenToBrowseInput(handle_, *this);
  // The callback runs from this thread's message loop, so a reread needs no locking.
  SetTimer(handle_, kChangeTimer, kChangeCheckMilliseconds, CheckFolder);
}

Win32FileListBox::~Win32FileListBox() {
  KillTimer(handle_, kChangeTimer);
  if (changes_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(changes_);
}

std::string Win32FileListBox::FullPath(const std::string& shown) const {
  return Utf8(FullFolderPath(Wide(shown)));
}

void Win32FileListBox::FolderOpened(const std::string& folder) {
  SetCurrentDirectoryW(Wide(folder).c_str());
  if (changes_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(changes_);
  // A folder that cannot be watched is read again on F5 only.
  changes_ = FindFirstChangeNotificationW(
      Wide(folder).c_str(), FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_ATTRIBUTES);
}

// The zero timeout asks without blocking the window. The watch is rearmed before the reading, so
// that a change during it is signalled again and caught by a later tick.
void Win32FileListBox::CheckForChanges() {
  if (changes_ == INVALID_HANDLE_VALUE || WaitForSingleObject(changes_, 0) != WAIT_OBJECT_0) return;
  FindNextChangeNotification(changes_);
  Reread();
}

void Win32FileListBox::ScrollBackTo(int top) {
  if (top < Count()) SendMessageW(handle_, LB_SETTOPINDEX, WPARAM(top), 0);
}

// The caret can be reported as 0 in an empty list, hence the check against the line count.
int Win32FileListBox::FocusedRow() const {
  const int row = int(SendMessageW(handle_, LB_GETCARETINDEX, 0, 0));
  return row >= 0 && row < LineCount() ? row : -1;
}

// Caret and selection are separate here: Ctrl and a click can clear a line and leave the caret on
// it, which gives -1.
int Win32FileListBox::ChosenRow() const {
  const int row = FocusedRow();
  return row >= 0 && SendMessageW(handle_, LB_GETSEL, WPARAM(row), 0) > 0 ? row : -1;
}

std::vector<int> Win32FileListBox::ChosenRows() const { return SelectedLines(); }

// An index of -1 addresses all lines, so a negative row just clears the selection. Otherwise
// anchor and caret follow, and the next Shift click or arrow key starts from this row.
void Win32FileListBox::ShowChosen(int row) {
  SendMessageW(handle_, LB_SETSEL, FALSE, -1);
  if (row < 0) return;
  SendMessageW(handle_, LB_SETSEL, TRUE, row);
  SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(row), 0);
  SendMessageW(handle_, LB_SETCARETINDEX, WPARAM(row), FALSE);
}

void Win32FileListBox::ChooseAll() {
  if (FocusedRow() < 0) SendMessageW(handle_, LB_SETCARETINDEX, 0, FALSE);
  SendMessageW(handle_, LB_SETSEL, TRUE, -1);
}

// As the list box's own click with Shift or Ctrl: the range runs from the last plain click.
void Win32FileListBox::ChooseByClick(int row, ClickKind kind) {
  const int anchor = int(SendMessageW(handle_, LB_GETANCHORINDEX, 0, 0));
  // With the anchor at 2, a click on 5 chooses 2 to 5, and one on 0 chooses 0 to 2. The anchor is
  // kept, so ranges can be redrawn from it. Without a usable anchor the click counts as a plain
  // one.
  if (kind == ClickKind::range && anchor >= 0 && anchor < Count()) {
    SendMessageW(handle_, LB_SETSEL, FALSE, -1);
    for (int line = std::min(anchor, row); line <= std::max(anchor, row); ++line)
      SendMessageW(handle_, LB_SETSEL, TRUE, line);
    SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(anchor), 0);
  } else {
    if (kind == ClickKind::toggle) {
      const bool chosen = SendMessageW(handle_, LB_GETSEL, WPARAM(row), 0) > 0;
      SendMessageW(handle_, LB_SETSEL, !chosen, row);
    } else {
      SendMessageW(handle_, LB_SETSEL, FALSE, -1);
      SendMessageW(handle_, LB_SETSEL, TRUE, row);
    }
    // A toggled line becomes the anchor too, even when the click cleared it.
    SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(row), 0);
  }
  SendMessageW(handle_, LB_SETCARETINDEX, WPARAM(row), FALSE);
}

// LB_SETSEL sends no LBN_SELCHANGE, so selections made by the methods above do not raise OnChange
// from here.
void Win32FileListBox::Notify(int code) {
  if (code == LBN_SELCHANGE) Raise(OnChange);
  if (code == LBN_DBLCLK) Raise(OnDblClick);
}

}  // namespace imagegen::ui
