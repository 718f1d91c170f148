#include "ui/platform/qt/qt_file_controls.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <optional>

namespace imagegen::ui {

namespace {

// A shown path as a full, clean path in the file system's bytes.
std::string LocalFullPath(const std::string& shown) {
  return QFile::encodeName(QDir::cleanPath(QDir(ToQt(shown)).absolutePath())).toStdString();
}

std::string ShownFromLocal(const std::string& local) {
  return FromQt(QFile::decodeName(local.c_str()));
}

// The keys the browsing lists take for themselves: Enter, F5 and Ctrl+A.
std::optional<BrowseKey> BrowseKeyOf(const QKeyEvent& event) {
  if (event.matches(QKeySequence::SelectAll)) return BrowseKey::selectAll;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return std::nullopt;
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return BrowseKey::open;
  if (event.key() == Qt::Key_F5) return BrowseKey::reread;
  return std::nullopt;
}

// A name too long for the list ends with "…" and shows whole in its tooltip.
void TakeLongLines(QListView& list, LineListModel& lines, LineWidthDelegate* widths,
                   std::function<std::string(int row)> toolTip) {
  list.setItemDelegate(widths);
  list.setTextElideMode(Qt::ElideRight);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lines.SetToolTip([toolTip = std::move(toolTip)](int row) { return ToQt(toolTip(row)); });
}

}  // namespace

QtDirectoryListBox::QtDirectoryListBox(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place),
      openIcon_(style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closedIcon_(style()->standardIcon(QStyle::SP_DirClosedIcon)),
      lines_(new LineListModel(
          [this](int row) { return QFile::decodeName(Browser().Lines()[row].text.c_str()); },
          this)),
      widths_(new LineWidthDelegate(this, LongLines::elide)) {
  setModel(lines_);
  TakeLongLines(*this, *lines_, widths_, [this](int row) { return RowToolTip(row); });
  setIconSize(QSize(16, 16));
  lines_->SetIcon(
      [this](int row) { return Browser().Lines()[row].open ? openIcon_ : closedIcon_; });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { Open(index.row()); });
}

std::string QtDirectoryListBox::FullPath(const std::string& shown) const {
  return LocalFullPath(shown);
}

std::string QtDirectoryListBox::ShownText(const std::string& local) const {
  return ShownFromLocal(local);
}

void QtDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<BrowseKey> key = BrowseKeyOf(*event)) return PressKey(*key);
  QListView::keyPressEvent(event);
}

void QtDirectoryListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  PaintListFocus(*this);
}

void QtDirectoryListBox::ShowLines() {
  lines_->ShowLines(0);
  lines_->ShowLines(Count());
  setCurrentIndex(lines_->index(CurrentRow()));
}

QtFileListBox::QtFileListBox(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place),
      lines_(new LineListModel(
          [this](int row) { return QFile::decodeName(LocalName(row).c_str()); }, this)),
      widths_(new LineWidthDelegate(this, LongLines::elide)) {
  setModel(lines_);
  TakeLongLines(*this, *lines_, widths_, [this](int row) { return RowToolTip(row); });
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  lines_->SetIcon(style()->standardIcon(QStyle::SP_FileIcon));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
    // Several changes in a row (a write's temporary files, then their new names) read the
    // folder once, when the event loop comes back to its queue.
    if (rereadPosted_) return;
    rereadPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          rereadPosted_ = false;
          Reread();
        },
        Qt::QueuedConnection);
  });
}

std::string QtFileListBox::FullPath(const std::string& shown) const { return LocalFullPath(shown); }

std::string QtFileListBox::ShownText(const std::string& local) const {
  return ShownFromLocal(local);
}

void QtFileListBox::FolderOpened(const std::string& folder) {
  const QString path = QFile::decodeName(folder.c_str());
  QDir::setCurrent(path);
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  watcher_.addPath(path);  // a folder that cannot be watched is read on F5 only
}

int QtFileListBox::ChosenRow() const {
  const Focus focus = FocusNow();
  return focus.selected ? focus.row : -1;
}

void QtFileListBox::ShowChosen(int row) {
  rangeAnchor_ = row;
  if (row < 0) return clearSelection();
  setCurrentIndex(lines_->index(row));  // focuses and selects that file alone
}

std::vector<int> QtFileListBox::ChosenRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void QtFileListBox::ChooseAll() {
  if (!currentIndex().isValid()) setCurrentIndex(lines_->index(0));
  selectAll();
}

// As the view's own click with Shift or Ctrl: the range runs from the last plain click.
void QtFileListBox::ChooseByClick(int row, ClickKind kind) {
  const QModelIndex index = lines_->index(row);
  QItemSelectionModel& selection = *selectionModel();
  if (kind == ClickKind::alone) {
    selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    rangeAnchor_ = row;
    return;
  }
  if (kind == ClickKind::toggle) {
    selection.setCurrentIndex(index, QItemSelectionModel::Toggle);
    rangeAnchor_ = row;
    return;
  }
  const int anchor = rangeAnchor_ >= 0 && rangeAnchor_ < Count() ? rangeAnchor_ : row;
  selection.select(
      QItemSelection(lines_->index(std::min(anchor, row)), lines_->index(std::max(anchor, row))),
      QItemSelectionModel::ClearAndSelect);
  selection.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void QtFileListBox::ScrollBackTo(int top) {
  scrollTo(lines_->index(std::min(top, Count() - 1)), PositionAtTop);
}

// The focus moves inside the base class's handling, after the selection has been updated, so the
// change is raised once the press or key has been handled. A click on the item that already has
// the focus but is not selected (the list gives the first item the focus when it gets the
// keyboard focus itself) chooses that item too.
QtFileListBox::Focus QtFileListBox::FocusNow() const {
  const QModelIndex focused = currentIndex();
  if (!focused.isValid()) return {-1, false};
  return {focused.row(), selectionModel()->isSelected(focused)};
}

void QtFileListBox::RaiseChangeIfFocusMoved(const Focus& before) {
  const Focus after = FocusNow();
  if (after.row != before.row || after.selected != before.selected) Raise(OnChange);
}

void QtFileListBox::mousePressEvent(QMouseEvent* event) {
  const Focus before = FocusNow();
  QListView::mousePressEvent(event);
  // A click on the chosen file shows its information again.
  const Focus after = FocusNow();
  if (after.selected && indexAt(event->pos()).row() == after.row) return Raise(OnChange);
  RaiseChangeIfFocusMoved(before);
}

void QtFileListBox::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<BrowseKey> key = BrowseKeyOf(*event)) return PressKey(*key);
  const Focus before = FocusNow();
  QListView::keyPressEvent(event);
  RaiseChangeIfFocusMoved(before);
}

void QtFileListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  PaintListFocus(*this);
}

void QtFileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  Raise(OnDblClick);
}

}  // namespace imagegen::ui
