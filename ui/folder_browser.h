// The folder list's browsing, one for every backend: the lines from the root down to the current
// folder and then its subfolders, and what a double click, Enter and F5 do to them. A backend
// only shows the lines and passes on the user's clicks and keys.
#pragma once

#include <string>
#include <vector>

#include "ui/platform/controls.h"

namespace imagegen::ui {

// The lines of the folder list. Paths and names are the file system's own bytes.
class FolderBrowser {
 public:
  struct Line {
    std::string text;  // the folder's name, indented two spaces a level below the root
    std::string path;
    bool open;  // on the chain from the root to the current folder
  };

  // Lists folder, a full path with no separator at its end but the root's: its chain, then its
  // subfolders that are not hidden (no name beginning with a dot), in the file list's order.
  // Lists nothing and returns false when folder is the current one, unless again is set.
  bool Open(const std::string& folder, bool again);
  const std::string& Folder() const { return folder_; }
  const std::vector<Line>& Lines() const { return lines_; }
  int CurrentRow() const { return current_; }

 private:
  std::string folder_;
  std::vector<Line> lines_;
  int current_ = -1;
};

// DirectoryListBox's behaviour over a FolderBrowser. A backend derives its list from this and
// gives it the system's paths, the lines' display and the focused line.
class BrowsingFolderList : public DirectoryListBox {
 public:
  std::string Directory() const override { return ShownText(browser_.Folder()); }
  void SetDirectory(const std::string& path) override;
  int Count() const override { return int(browser_.Lines().size()); }
  std::string Line(int row) const override { return ShownText(browser_.Lines()[row].text); }
  int CurrentRow() const override { return browser_.CurrentRow(); }
  void Open(int row) override;
  void PressKey(BrowseKey key) override;

 protected:
  // The shown path as a full path in the file system's bytes, with "." and ".." gone and no
  // separator at its end but the root's.
  virtual std::string FullPath(const std::string& shown) const = 0;
  // File-system bytes as the user reads them.
  virtual std::string ShownText(const std::string& local) const = 0;
  // Shows the browser's lines anew, the current folder's line focused.
  virtual void ShowLines() = 0;
  virtual int FocusedRow() const = 0;
  const FolderBrowser& Browser() const { return browser_; }

 private:
  // Opens the folder at a full path; throws FileError "Drive not ready" when it is not there.
  void OpenFolder(const std::string& folder, bool again);

  FolderBrowser browser_;
};

}  // namespace imagegen::ui
