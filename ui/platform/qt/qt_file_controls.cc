#include "ui/platform/qt/qt_file_controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaObject>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "model/directory_listing.h"
#include "model/errors.h"

namespace imagegen::ui {

namespace {

QString CleanDirectory(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

// The keys the browsing lists take for themselves: Enter and F5.
std::optional<BrowseKey> BrowseKeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return std::nullopt;
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return BrowseKey::open;
  if (event.key() == Qt::Key_F5) return BrowseKey::reread;
  return std::nullopt;
}

}  // namespace

QtDirectoryListBox::QtDirectoryListBox(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place),
      openIcon_(style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closedIcon_(style()->standardIcon(QStyle::SP_DirClosedIcon)),
      lines_(new LineListModel(
          [this](int row) { return QFile::decodeName(Browser().Lines()[row].text.c_str()); },
          this)) {
  setModel(lines_);
  setIconSize(QSize(16, 16));
  lines_->SetIcon(
      [this](int row) { return Browser().Lines()[row].open ? openIcon_ : closedIcon_; });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { Open(index.row()); });
}

std::string QtDirectoryListBox::FullPath(const std::string& shown) const {
  return QFile::encodeName(CleanDirectory(ToQt(shown))).toStdString();
}

std::string QtDirectoryListBox::ShownText(const std::string& local) const {
  return FromQt(QFile::decodeName(local.c_str()));
}

void QtDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<BrowseKey> key = BrowseKeyOf(*event)) return PressKey(*key);
  QListView::keyPressEvent(event);
}

void QtDirectoryListBox::ShowLines() {
  lines_->ShowLines(0);
  lines_->ShowLines(Count());
  setCurrentIndex(lines_->index(CurrentRow()));
}

QtFileListBox::QtFileListBox(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place),
      lines_(new LineListModel([this](int row) { return QFile::decodeName((*names_)[row].c_str()); },
                               this)) {
  setModel(lines_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  lines_->SetIcon(style()->standardIcon(QStyle::SP_FileIcon));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
    // Several changes in a row (a write's temporary files, then their new names) read the
    // folder once, when the event loop comes back to its queue.
    if (rereadPosted_) return;
    rereadPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { Reread(); }, Qt::QueuedConnection);
  });
}

void QtFileListBox::SetDirectory(const std::string& path) {
  directory_ = CleanDirectory(ToQt(path));
  QDir::setCurrent(directory_);
  Watch();
  ReadDirectory();
  clearSelection();
  Raise(OnChange);
}

void QtFileListBox::Watch() {
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  watcher_.addPath(directory_);  // a folder that cannot be watched is read on F5 only
}

void QtFileListBox::ReadDirectory() {
  // Emptied first: a folder that cannot be read leaves the list empty. The old names go then
  // too, unless add all holds them, so that ten thousand names are not read in beside them.
  lines_->ShowLines(0);
  names_ = std::make_shared<const std::vector<std::string>>();
  // The same listing as the command line's, so that both put a folder's files in one order.
  names_ = std::make_shared<const std::vector<std::string>>(
      ListImageFiles(QFile::encodeName(directory_).toStdString()));
  lines_->ShowLines(Count());
}

void QtFileListBox::Reread() {
  rereadPosted_ = false;
  const Focus before = FocusNow();
  const std::string chosen = before.row >= 0 && before.selected ? (*names_)[before.row] : std::string();
  const int top = indexAt(QPoint(0, 0)).row();
  try {
    ReadDirectory();
  } catch (const FileError&) {  // the folder went away: nothing to list
  }
  if (top > 0) scrollTo(lines_->index(std::min(top, Count() - 1)), PositionAtTop);
  const auto found = std::find(names_->begin(), names_->end(), chosen);
  if (!chosen.empty() && found != names_->end()) {
    setCurrentIndex(lines_->index(int(found - names_->begin())));
    return;
  }
  clearSelection();
  if (!chosen.empty()) Raise(OnChange);
}

void QtFileListBox::PressKey(BrowseKey key) {
  const int row = currentIndex().row();
  if (key == BrowseKey::open && row >= 0) Open(row);
  if (key == BrowseKey::reread) Reread();
}

std::vector<std::string> QtFileListBox::Names() const {
  std::vector<std::string> names;
  names.reserve(names_->size());
  for (const std::string& name : *names_) names.push_back(FromQt(QFile::decodeName(name.c_str())));
  return names;
}

std::string QtFileListBox::FileName() const {
  const Focus focus = FocusNow();
  if (focus.row < 0 || !focus.selected) return {};
  return FromQt(QDir(directory_).filePath(QFile::decodeName((*names_)[focus.row].c_str())));
}

// A click on the chosen file shows its information again, as a click on another one does.
void QtFileListBox::Choose(int row) {
  setCurrentIndex(lines_->index(row));  // focuses and selects that file alone
  Raise(OnChange);
}

void QtFileListBox::Open(int row) {
  Choose(row);
  Raise(OnDblClick);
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

void QtFileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  Raise(OnDblClick);
}

}  // namespace imagegen::ui
