// The two browsing controls: the directory list and the file list of the chosen directory.
#pragma once

#include <QIcon>
#include <QListView>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "ui/platform/controls.h"

namespace imagegen::ui {

// The folders from the root down to the current directory, then the current directory's
// subdirectories; a double click on an entry opens it. OnChange is raised whenever the
// directory changes, by the user or by the program.
class TDirectoryListBox : public QListView {
 public:
  TDirectoryListBox(QWidget* parent, const char* name, int left, int top, int width, int height);

  const QString& Directory() const { return directory_; }
  // Opens the folder. Throws FileError "Drive not ready" when it does not exist; the list then
  // stays where it was.
  void SetDirectory(const QString& path);
  Event OnChange;

 private:
  struct Entry {
    QString text;  // the folder's name, indented by its depth
    QString path;
    bool open;  // on the chain from the root to the current directory
  };
  void Fill();
  void OpenEntry(const QModelIndex& index);

  QString directory_;
  std::vector<Entry> entries_;
  QIcon openIcon_;
  QIcon closedIcon_;
  LineListModel* lines_;
};

// The files of one directory: regular files only, no hidden ones (names beginning with a dot),
// sorted by name without regard to case; several can be selected at once. OnChange is raised
// when the focused item changes by mouse or keyboard, and after every re-read.
class TFileListBox : public QListView {
 public:
  TFileListBox(QWidget* parent, const char* name, int left, int top, int width, int height);

  const QString& Directory() const { return directory_; }
  // Re-reads the directory, which also becomes the process's current directory. Afterwards no
  // item is selected.
  void SetDirectory(const QString& path);
  int count() const { return int(names_.size()); }
  // Every name shown, in the order shown.
  QStringList Names() const;
  // The same names in the file system's own bytes, as add all takes them; valid until the next
  // re-read.
  const std::vector<std::string>& LocalNames() const { return names_; }
  // The directory and the focused item's name, when that item is selected; otherwise empty.
  QString FileName() const;
  Event OnChange;
  Event OnDblClick;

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

  QString directory_;
  std::vector<std::string> names_;
  LineListModel* lines_;
};

}  // namespace imagegen::ui
