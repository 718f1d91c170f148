#include "ui/platform/win32/win32_file_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "model/directory_listing.h"
#include "model/errors.h"
#include "os/directory.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + '\\' + name;
}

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

LRESULT CALLBACK BrowseProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR, DWORD_PTR data) {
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
    case WM_LBUTTONDOWN: {
      const int row = ListRow(list, lParam);
      input->pressedOnChosenLine =
          row >= 0 && row == int(SendMessageW(list, LB_GETCURSEL, 0, 0));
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

void Win32FileListBox::SetDirectory(const std::string& path) {
  directory_ = Utf8(FullFolderPath(Wide(path)));
  SetCurrentDirectoryW(Wide(directory_).c_str());
  Watch();
  ReadDirectory();
  SelectRow(-1);
  Raise(OnChange);
}

void Win32FileListBox::Watch() {
  if (changes_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(changes_);
  // A folder that cannot be watched is read again on F5 only.
  changes_ = FindFirstChangeNotificationW(
      Wide(directory_).c_str(), FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_ATTRIBUTES);
}

void Win32FileListBox::CheckForChanges() {
  if (changes_ == INVALID_HANDLE_VALUE || WaitForSingleObject(changes_, 0) != WAIT_OBJECT_0)
    return;
  FindNextChangeNotification(changes_);
  Reread();
}

void Win32FileListBox::ReadDirectory() {
  // Emptied first: a folder that cannot be read leaves the list empty.
  SetLineCount(0);
  names_ = std::make_shared<const std::vector<std::string>>();
  // The same listing as the command line's, so that both put a folder's files in one order.
  names_ = std::make_shared<const std::vector<std::string>>(ListImageFiles(directory_));
  SetLineCount(Count());
}

void Win32FileListBox::Reread() {
  const int row = SelectedRow();
  const std::string chosen = row >= 0 && row < Count() ? (*names_)[size_t(row)] : std::string();
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  try {
    ReadDirectory();
  } catch (const FileError&) {  // the folder went away: nothing to list
  }
  if (top > 0 && top < Count()) SendMessageW(handle_, LB_SETTOPINDEX, WPARAM(top), 0);
  const auto found = std::find(names_->begin(), names_->end(), chosen);
  if (!chosen.empty() && found != names_->end()) {
    SelectRow(int(found - names_->begin()));
    return;
  }
  SelectRow(-1);
  if (!chosen.empty()) Raise(OnChange);
}

void Win32FileListBox::PressKey(BrowseKey key) {
  if (key == BrowseKey::reread) return Reread();
  const int row = SelectedRow();
  if (row >= 0) Open(row);
}

std::string Win32FileListBox::FileName() const {
  const int row = SelectedRow();
  if (row < 0 || row >= Count()) return {};
  return InFolder(directory_, (*names_)[size_t(row)]);
}

// A click on the chosen file shows its information again, as a click on another one does.
void Win32FileListBox::Choose(int row) {
  SelectRow(row);
  Raise(OnChange);
}

void Win32FileListBox::Open(int row) {
  Choose(row);
  Raise(OnDblClick);
}

void Win32FileListBox::Notify(int code) {
  if (code == LBN_SELCHANGE) Raise(OnChange);
  if (code == LBN_DBLCLK) Raise(OnDblClick);
}

}  // namespace imagegen::ui
