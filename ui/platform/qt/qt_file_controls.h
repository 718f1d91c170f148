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

#include "ui/platform/qt/line_list_model.h"
#include "ui/platform/qt/qt_control.h"

namespace imagegen::ui {

class QtDirectoryListBox : public QtControl<DirectoryListBox, QListView> {
 public:
  QtDirectoryListBox(QWidget* parent, const ControlPlace& place);

  std::string Directory() const override { return FromQt(directory_); }
  void SetDirectory(const std::string& path) override { OpenFolder(ToQt(path)); }
  int Count() const override { return int(entries_.size()); }
  std::string Line(int row) const override { return FromQt(entries_[row].text); }
  int CurrentRow() const override { return currentIndex().row(); }
  void Open(int row) override;
  void FocusRow(int row) override { setCurrentIndex(lines_->index(row)); }
  void PressKey(BrowseKey key) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Entry {
    QString text;  // the folder's name, indented by its depth
    QString path;
    bool open;  // on the chain from the root to the current directory
  };
  // Fills the list for the folder; the current one only when again is set.
  void OpenFolder(const QString& path, bool again = false);
  void Fill();

  QString directory_;
  std::vector<Entry> entries_;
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
