#include "ui/folder_browser.h"

#include <algorithm>

#include "model/directory_listing.h"
#include "model/errors.h"
#include "model/source_file.h"
#include "os/directory.h"

namespace imagegen::ui {

namespace {

std::string Indent(size_t depth) { return std::string(depth * 2, ' '); }

std::string InFolder(const std::string& folder, const std::string& name) {
  return os::IsFolderSeparator(folder.back()) ? folder + name
                                              : folder + os::kFolderSeparator + name;
}

// A folder that cannot be read shows no subfolders.
std::vector<std::string> ShownSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  if (os::ListSubfolders(folder, names)) names.clear();
  std::erase_if(names, [](const std::string& name) { return name.empty() || name[0] == '.'; });
  std::sort(names.begin(), names.end(), NameLessIgnoringCase);
  return names;
}

}  // namespace

bool FolderBrowser::Open(const std::string& folder, bool again) {
  if (folder == folder_ && !again) return false;
  folder_ = folder;
  lines_.clear();
  const size_t rootLength = os::PathRootLength(folder);
  std::string path = folder.substr(0, rootLength);
  lines_.push_back({path, path, true});
  size_t depth = 1;
  for (size_t begin = rootLength; begin < folder.size(); ++depth) {
    size_t end = folder.find(os::kFolderSeparator, begin);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(begin, end - begin);
    path = InFolder(path, part);
    lines_.push_back({Indent(depth) + part, path, true});
    begin = end + 1;
  }
  current_ = int(lines_.size()) - 1;
  for (const std::string& name : ShownSubfolders(folder))
    lines_.push_back({Indent(depth) + name, InFolder(folder, name), false});
  return true;
}

void BrowsingFolderList::OpenFolder(const std::string& folder, bool again) {
  if (KindOfFile(folder) != FileKind::directory)
    throw FileError("Drive not ready", ShownText(folder), "no such folder");
  if (!browser_.Open(folder, again)) return;
  ShowLines();
  if (OnChange) OnChange();
}

void BrowsingFolderList::SetDirectory(const std::string& path) {
  OpenFolder(FullPath(path), false);
}

void BrowsingFolderList::Open(int row) {
  if (row < 0 || row >= Count()) return;
  // A folder that vanished since the list was filled is simply not opened. The path is copied:
  // opening the folder fills the lines anew.
  try {
    OpenFolder(std::string(browser_.Lines()[size_t(row)].path), true);
  } catch (const FileError&) {
  }
}

void BrowsingFolderList::PressKey(BrowseKey key) {
  if (key == BrowseKey::open) return Open(FocusedRow());
  try {
    OpenFolder(std::string(browser_.Folder()), true);
  } catch (const FileError&) {  // gone: the list stays as it was
  }
}

}  // namespace imagegen::ui
