// The two browsing controls on Qt list views: the directory list and the file list of the chosen
// directory.
#pragma once

#include <QFileSystemWatcher>
#include <QIcon>
#include <QListView>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ui/folder_browser.h"
#include "ui/platform/qt/line_list_model.h"
#include "ui/platform/qt/line_width_delegate.h"
#include "ui/platform/qt/qt_control.h"

namespace imagegen::ui {

// The folder list's lines with an open or closed folder's icon.
class QtDirectoryListBox : public QtControl<BrowsingFolderList, QListView> {
 public:
  QtDirectoryListBox(QWidget* parent, const ControlPlace& place);

  void FocusRow(int row) override { setCurrentIndex(lines_->index(row)); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool LineCut(int row) const override { return widths_->LineCut(row); }
  std::string FullPath(const std::string& shown) const override;
  std::string ShownText(const std::string& local) const override;
  void ShowLines() override;
  int FocusedRow() const override { return currentIndex().row(); }

 private:
  QIcon openIcon_;
  QIcon closedIcon_;
  LineListModel* lines_;
  LineWidthDelegate* widths_;
};

class QtFileListBox : public QtControl<BrowsingFileList, QListView> {
 public:
  QtFileListBox(QWidget* parent, const ControlPlace& place);
  std::vector<int> ChosenRows() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool LineCut(int row) const override { return widths_->LineCut(row); }
  std::string FullPath(const std::string& shown) const override;
  std::string ShownText(const std::string& local) const override;
  void FolderOpened(const std::string& folder) override;
  void ShowLines(int count) override { lines_->ShowLines(count); }
  // The focused line, when it is selected.
  int ChosenRow() const override;
  int FocusedRow() const override { return currentIndex().row(); }
  void ShowChosen(int row) override;
  int TopRow() const override { return indexAt(QPoint(0, 0)).row(); }
  void ScrollBackTo(int top) override;
  void ChooseAll() override;
  void ChooseByClick(int row, ClickKind kind) override;

 private:
  struct Focus {
    int row;  // -1: no item has the focus
    bool selected;
  };
  Focus FocusNow() const;
  void RaiseChangeIfFocusMoved(const Focus& before);

  LineListModel* lines_;
  LineWidthDelegate* widths_;
  // Tells when the directory's entries change on disk; the list is then read again from the
  // event loop, never while the window's own work runs.
  QFileSystemWatcher watcher_;
  bool rereadPosted_ = false;
  int rangeAnchor_ = -1;  // where a click with Shift begins its range
};

}  // namespace imagegen::ui
