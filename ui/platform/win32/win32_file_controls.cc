#include "ui/platform/win32/win32_file_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "os/directory.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

constexpr UINT_PTR kChangeTimer = 1;
constexpr UINT kChangeCheckMilliseconds = 300;

void CALLBACK CheckFolder(HWND list, UINT, UINT_PTR, DWORD) {
  auto* native = reinterpret_cast<NativeControl*>(GetWindowLongPtrW(list, GWLP_USERDATA));
  if (auto* files = dynamic_cast<Win32FileListBox*>(native)) files->CheckForChanges();
}

int ListRow(HWND list, LPARAM point) {
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
  return HIWORD(hit) ? -1 : int(LOWORD(hit));
}

LRESULT CALLBACK BrowseProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
  auto* input = reinterpret_cast<BrowseInput*>(data);
  switch (message) {
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, BrowseProcedure, 0);
      break;
    case WM_GETDLGCODE: {
      // Enter is the list's, not the dialog manager's default button.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const LRESULT code = DefSubclassProc(list, message, wParam, lParam);
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return code | DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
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
      input->pressedOnChosenLine = row >= 0 && row == int(SendMessageW(list, LB_GETCURSEL, 0, 0));
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

void ListenToBrowseInput(HWND list, BrowseInput& input) {
  SetWindowSubclass(list, BrowseProcedure, 0, DWORD_PTR(&input));
}

std::wstring FullFolderPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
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
    : Win32LineList(host, place) {
  ListenToBrowseInput(handle_, *this);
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

void Win32FileListBox::CheckForChanges() {
  if (changes_ == INVALID_HANDLE_VALUE || WaitForSingleObject(changes_, 0) != WAIT_OBJECT_0) return;
  FindNextChangeNotification(changes_);
  Reread();
}

void Win32FileListBox::ScrollBackTo(int top) {
  if (top < Count()) SendMessageW(handle_, LB_SETTOPINDEX, WPARAM(top), 0);
}

void Win32FileListBox::Notify(int code) {
  if (code == LBN_SELCHANGE) Raise(OnChange);
  if (code == LBN_DBLCLK) Raise(OnDblClick);
}

}  // namespace imagegen::ui
