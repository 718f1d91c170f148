// Browsing, one for every backend: the folder list's lines from the root down to the current
// folder and then its subfolders, the file list's names, and what a click, a double click, Enter
// and F5 do to them. A backend only shows the lines and passes on the user's clicks and keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/platform/controls.h"
#include "ui/platform/line_tooltip.h"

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
  std::string RowToolTip(int row) const override { return LineToolTip(Line(row), LineCut(row)); }

 protected:
  // Whether the list shows the row's line cut, ending with "…".
  virtual bool LineCut(int row) const = 0;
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

// FileListBox's behaviour over the folder's listing (ListImageFiles, as add all takes it). A
// backend derives its list from this and gives it the system's paths, the lines' display and
// the chosen line.
class BrowsingFileList : public FileListBox {
 public:
  std::string Directory() const override { return ShownText(folder_); }
  void SetDirectory(const std::string& path) override;
  void Reread() override;
  int Count() const override { return int(names_->size()); }
  std::vector<std::string> Names() const override;
  std::shared_ptr<const std::vector<std::string>> LocalNames() const override { return names_; }
  std::string FileName() const override;
  void Choose(int row) override;
  void Open(int row) override;
  void PressKey(BrowseKey key) override;
  void ClickRow(int row, ClickKind kind) override;
  std::string RowToolTip(int row) const override {
    return LineToolTip(ShownText(LocalName(row)), LineCut(row));
  }

 protected:
  // Several chosen: every line, or the lines a click with Shift or Ctrl leaves chosen, the
  // focus on the row clicked; no event is raised.
  virtual void ChooseAll() = 0;
  virtual void ChooseByClick(int row, ClickKind kind) = 0;
  // As BrowsingFolderList's.
  virtual bool LineCut(int row) const = 0;
  virtual std::string FullPath(const std::string& shown) const = 0;
  virtual std::string ShownText(const std::string& local) const = 0;
  // The list now shows folder (the file system's bytes): it becomes the process's current
  // directory, and the backend watches it for changes.
  virtual void FolderOpened(const std::string& folder) = 0;
  // Shows the first count names; 0 empties the list.
  virtual void ShowLines(int count) = 0;
  // The chosen file's line, or -1; the line with the focus, or -1.
  virtual int ChosenRow() const = 0;
  virtual int FocusedRow() const = 0;
  // Chooses the line (-1: none) without raising an event.
  virtual void ShowChosen(int row) = 0;
  // The first line in view, and scrolling a re-read list back to it.
  virtual int TopRow() const = 0;
  virtual void ScrollBackTo(int top) = 0;
  const std::string& LocalName(int row) const { return (*names_)[size_t(row)]; }

 private:
  void ReadFolder();

  std::string folder_;
  std::shared_ptr<const std::vector<std::string>> names_ =
      std::make_shared<const std::vector<std::string>>();
};

}  // namespace imagegen::ui
