#include "ui/platform/win32/win32_file_controls.h"

#include <algorithm>

#include "model/directory_listing.h"
#include "model/errors.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The length of a path's root: "C:\" or "\\server\share\".
size_t RootLength(const std::wstring& path) {
  if (path.rfind(L"\\\\", 0) == 0) {
    size_t end = path.find(L'\\', 2);                                // after the server
    if (end != std::wstring::npos) end = path.find(L'\\', end + 1);  // after the share
    return end == std::wstring::npos ? path.size() : end + 1;
  }
  return std::min<size_t>(3, path.size());
}

// Subdirectories without the hidden ones (a hidden or system attribute, or a name beginning
// with a dot), sorted by name without regard to case.
std::vector<std::wstring> Subfolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  std::wstring pattern = folder;
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) &&
        found.cFileName[0] != L'.')
      names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
           CSTR_LESS_THAN;
  });
  return names;
}

std::string Indent(size_t depth) { return std::string(depth * 2, ' '); }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + '\\' + name;
}

}  // namespace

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
  while (full.size() > RootLength(full) && full.back() == L'\\') full.pop_back();
  return full;
}

Win32DirectoryListBox::Win32DirectoryListBox(const ControlHost& host, const ControlPlace& place)
    : Win32LineList(host, place) {}

void Win32DirectoryListBox::SetDirectory(const std::string& path) {
  const std::wstring full = FullFolderPath(Wide(path));
  if (!IsFolder(full)) throw FileError("Drive not ready", Utf8(full), "no such folder");
  const std::string folder = Utf8(full);
  if (folder == directory_) return;
  directory_ = folder;
  Fill();
  Raise(OnChange);
}

void Win32DirectoryListBox::Open(int row) {
  if (row < 0 || row >= Count()) return;
  // A folder that vanished since the list was filled is simply not opened. The path is copied:
  // opening the folder fills the entries anew.
  try {
    SetDirectory(std::string(entries_[size_t(row)].path));
  } catch (const FileError&) {
  }
}

void Win32DirectoryListBox::Notify(int code) {
  if (code == LBN_DBLCLK) Open(SelectedRow());
}

void Win32DirectoryListBox::Fill() {
  SetLineCount(0);
  entries_.clear();
  const std::wstring full = Wide(directory_);
  const size_t rootLength = RootLength(full);
  std::wstring path = full.substr(0, rootLength);
  entries_.push_back({Utf8(path), Utf8(path)});
  size_t depth = 1;
  size_t begin = rootLength;
  while (begin < full.size()) {
    size_t end = full.find(L'\\', begin);
    if (end == std::wstring::npos) end = full.size();
    const std::wstring part = full.substr(begin, end - begin);
    if (path.back() != L'\\') path += L'\\';
    path += part;
    entries_.push_back({Indent(depth) + Utf8(part), Utf8(path)});
    ++depth;
    begin = end + 1;
  }
  current_ = int(entries_.size()) - 1;
  for (const std::wstring& sub : Subfolders(full))
    entries_.push_back({Indent(depth) + Utf8(sub), InFolder(directory_, Utf8(sub))});
  SetLineCount(Count());
  SelectRow(current_);
}

Win32FileListBox::Win32FileListBox(const ControlHost& host, const ControlPlace& place)
    : Win32LineList(host, place) {}

void Win32FileListBox::SetDirectory(const std::string& path) {
  directory_ = Utf8(FullFolderPath(Wide(path)));
  SetCurrentDirectoryW(Wide(directory_).c_str());
  // Emptied first: a folder that cannot be read leaves the list empty.
  SetLineCount(0);
  names_.clear();
  // The same listing as the command line's, so that both put a folder's files in one order.
  names_ = ListImageFiles(directory_);
  SetLineCount(Count());
  SelectRow(-1);
  Raise(OnChange);
}

std::string Win32FileListBox::FileName() const {
  const int row = SelectedRow();
  if (row < 0 || row >= Count()) return {};
  return InFolder(directory_, names_[size_t(row)]);
}

void Win32FileListBox::Choose(int row) {
  const int before = SelectedRow();
  SelectRow(row);
  if (SelectedRow() != before) Raise(OnChange);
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
