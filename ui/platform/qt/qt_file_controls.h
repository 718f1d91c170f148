// The two browsing controls on Qt list views: the directory list and the file list of the chosen
// directory.
#pragma once

#include <QIcon>
#include <QFileSystemWatcher>
#include <QListView>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ui/folder_browser.h"
#include "ui/platform/qt/line_list_model.h"
#include "ui/platform/qt/qt_control.h"

namespace imagegen::ui {

// The folder list's lines with an open or closed folder's icon.
class QtDirectoryListBox : public QtControl<BrowsingFolderList, QListView> {
 public:
  QtDirectoryListBox(QWidget* parent, const ControlPlace& place);

  void FocusRow(int row) override { setCurrentIndex(lines_->index(row)); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  std::string FullPath(const std::string& shown) const override;
  std::string ShownText(const std::string& local) const override;
  void ShowLines() override;
  int FocusedRow() const override { return currentIndex().row(); }

 private:
  QIcon openIcon_;
  QIcon closedIcon_;
  LineListModel* lines_;
};

class QtFileListBox : public QtControl<FileListBox, QListView> {
 public:
  QtFileListBox(QWidget* parent, const ControlPlace& place);

  std::string Directory() const override { return FromQt(directory_); }
  void SetDirectory(const std::string& path) override;
  void Reread() override;
  int Count() const override { return int(names_->size()); }
  std::vector<std::string> Names() const override;
  std::shared_ptr<const std::vector<std::string>> LocalNames() const override { return names_; }
  // The directory and the focused item's name, when that item is selected.
  std::string FileName() const override;
  void Choose(int row) override;
  void Open(int row) override;
  void PressKey(BrowseKey key) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Focus {
    int row;  // -1: no item has the focus
    bool selected;
  };
  Focus FocusNow() const;
  void RaiseChangeIfFocusMoved(const Focus& before);
  void ReadDirectory();
  void Watch();

  QString directory_;
  std::shared_ptr<const std::vector<std::string>> names_ =
      std::make_shared<const std::vector<std::string>>();
  LineListModel* lines_;
  // Tells when the directory's entries change on disk; the list is then read again from the
  // event loop, never while the window's own work runs.
  QFileSystemWatcher watcher_;
  bool rereadPosted_ = false;
};

}  // namespace imagegen::ui
