#include "ui/folder_browser.h"

#include <algorithm>

#include "model/directory_listing.h"
#include "model/errors.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "os/system_error.h"

namespace imagegen::ui {

namespace {

std::string Indent(size_t depth) { return std::string(depth * 2, ' '); }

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
    path = os::JoinPath(path, part);
    lines_.push_back({Indent(depth) + part, path, true});
    begin = end + 1;
  }
  current_ = int(lines_.size()) - 1;
  for (const std::string& name : ShownSubfolders(folder))
    lines_.push_back({Indent(depth) + name, os::JoinPath(folder, name), false});
  return true;
}

void BrowsingFolderList::OpenFolder(const std::string& folder, bool again) {
  if (KindOfFile(folder) != FileKind::directory)
    throw FileError("Drive not ready", ShownText(folder), "no such folder",
                    os::SystemErrorFor(std::errc::no_such_file_or_directory));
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
  if (key != BrowseKey::reread) return;
  try {
    OpenFolder(std::string(browser_.Folder()), true);
  } catch (const FileError&) {  // gone: the list stays as it was
  }
}

void BrowsingFileList::SetDirectory(const std::string& path) {
  folder_ = FullPath(path);
  FolderOpened(folder_);
  ReadFolder();
  ShowChosen(-1);
  if (OnChange) OnChange();
}

void BrowsingFileList::ReadFolder() {
  // Emptied first: a folder that cannot be read leaves the list empty. The old names go then
  // too, unless add all holds them, so that ten thousand names are not read in beside them.
  ShowLines(0);
  names_ = std::make_shared<const std::vector<std::string>>();
  // The same listing as the command line's, so that both put a folder's files in one order.
  names_ = std::make_shared<const std::vector<std::string>>(ListImageFiles(folder_));
  ShowLines(Count());
}

void BrowsingFileList::Reread() {
  const int row = ChosenRow();
  const std::string chosen = row >= 0 && row < Count() ? LocalName(row) : std::string();
  const int top = TopRow();
  try {
    ReadFolder();
  } catch (const FileError&) {  // the folder went away: nothing to list
  }
  if (top > 0) ScrollBackTo(top);
  const auto found = std::find(names_->begin(), names_->end(), chosen);
  if (!chosen.empty() && found != names_->end()) return ShowChosen(int(found - names_->begin()));
  ShowChosen(-1);
  if (!chosen.empty() && OnChange) OnChange();
}

std::vector<std::string> BrowsingFileList::Names() const {
  std::vector<std::string> names;
  names.reserve(names_->size());
  for (const std::string& name : *names_) names.push_back(ShownText(name));
  return names;
}

std::string BrowsingFileList::FileName() const {
  const int row = ChosenRow();
  if (row < 0 || row >= Count()) return {};
  return ShownText(os::JoinPath(folder_, LocalName(row)));
}

// A click on the chosen file shows its information again, as a click on another one does.
void BrowsingFileList::Choose(int row) {
  ShowChosen(row);
  if (OnChange) OnChange();
}

void BrowsingFileList::Open(int row) {
  Choose(row);
  if (OnDblClick) OnDblClick();
}

void BrowsingFileList::PressKey(BrowseKey key) {
  if (key == BrowseKey::reread) return Reread();
  if (key == BrowseKey::selectAll) {
    if (Count() == 0) return;
    ChooseAll();
    if (OnChange) OnChange();
    return;
  }
  // Enter on several chosen files takes them all, as they are.
  if (ChosenRows().size() > 1) {
    if (OnDblClick) OnDblClick();
    return;
  }
  const int row = FocusedRow();
  if (row >= 0) Open(row);
}

void BrowsingFileList::ClickRow(int row, ClickKind kind) {
  if (row < 0 || row >= Count()) return;
  ChooseByClick(row, kind);
  if (OnChange) OnChange();
}

}  // namespace imagegen::ui
