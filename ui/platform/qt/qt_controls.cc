#include "ui/platform/qt/qt_controls.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "ui/platform/elided_path.h"
#include "ui/platform/line_mark.h"
#include "ui/platform/line_tooltip.h"
#include "ui/platform/qt/qt_file_controls.h"
#include "ui/platform/qt/qt_progress_bar.h"
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {

QtLabel::QtLabel(QWidget* parent, const ControlPlace& place, const std::string& text,
                 Alignment alignment)
    : QtControl(parent, place, ToQt(text)) {
  if (alignment == Alignment::right) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void QtLabel::SetText(const std::string& text) {
  if (!elides_) return setText(ToQt(text));
  text_ = text;
  const int room = width();
  const std::string shown =
      ElidePathMiddle(text, [&](const std::string& t) { return TextWidth(t) <= room; });
  setText(ToQt(shown));
  setToolTip(shown == text ? QString() : ToQt(text));
}

void QtLabel::ElidePathsInTheMiddle() {
  elides_ = true;
  SetText(FromQt(text()));
}

void QtLabel::FitToText() {
  const QRect before = geometry();
  adjustSize();
  if (alignment() & Qt::AlignRight) {
    move(before.x() + before.width() - width(), before.y());
  } else {
    move(before.topLeft());
  }
}

QtEdit::QtEdit(QWidget* parent, const ControlPlace& place, const std::string& text)
    : QtControl(parent, place) {
  // Set once placed: a line edit lays out the text given to its constructor in the default font.
  setText(ToQt(text));
}

QtButton::QtButton(QWidget* parent, const ControlPlace& place, const std::string& text)
    : QtControl(parent, place, ToQt(AmpersandMarkedText({text}))), text_(text) {
  connect(this, &QPushButton::clicked, this, [this] { Raise(OnClick); });
}

void QtButton::SetAccessKey(char key) {
  accessKey_ = key;
  setText(ToQt(AmpersandMarkedText({text_, key})));
}

void QtButton::SetText(const std::string& text) {
  text_ = text;
  SetAccessKey(accessKey_);
}

QtCheckBox::QtCheckBox(QWidget* parent, const ControlPlace& place, const std::string& text)
    : QtControl(parent, place, ToQt(text)) {
  connect(this, &QCheckBox::toggled, this, [this] { Raise(OnClick); });
}

QtRadioButton::QtRadioButton(QWidget* parent, const ControlPlace& place, const std::string& text)
    : QtControl(parent, place, ToQt(text)) {
  // toggled(true) comes once the button is selected, after the group's previous choice has been
  // cleared, and not at all for a click on the button already selected.
  connect(this, &QRadioButton::toggled, this, [this](bool selected) {
    if (selected) Raise(OnClick);
  });
}

QtComboBox::QtComboBox(QWidget* parent, const ControlPlace& place,
                       const std::vector<std::string>& entries)
    : QtControl(parent, place) {
  for (const std::string& entry : entries) addItem(ToQt(entry));
  setMaxVisibleItems(int(entries.size()));
  // activated is the user's pick; setCurrentIndex from the program does not raise it.
  connect(this, &QComboBox::activated, this, [this] { Raise(OnChange); });
}

void QtComboBox::Choose(int index) {
  setCurrentIndex(index);
  emit activated(index);
}

void QtComboBox::SetEntries(const std::vector<std::string>& entries) {
  clear();
  for (const std::string& entry : entries) addItem(ToQt(entry));
  setMaxVisibleItems(std::max(1, int(entries.size())));
  setCurrentIndex(-1);
}

QtListBox::QtListBox(QWidget* parent, const ControlPlace& place, LineText lineText)
    : QtControl(parent, place),
      lines_(new LineListModel(
          [lineText = std::move(lineText)](int row) { return ToQt(lineText(row)); }, this)),
      widths_(new LineWidthDelegate(this, LongLines::scroll)) {
  setModel(lines_);
  setItemDelegate(widths_);
  widths_->OnLinePainted([this](int row) { MeasureLines(row, row + 1); });
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  lines_->SetToolTip([this](int row) { return ToQt(RowToolTip(row)); });
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);  // ten thousand lines stay quick to show
  lines_->SetLinesDraggable(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  auto* menu = new QMenu(this);
  menu->setObjectName(ToQt(place.name + "Menu"));
  contextMenu_ = std::make_unique<QtMenu>(menu, MenuText{});
}

QtListBox::~QtListBox() = default;

namespace {

// The lines measured at once when lines are shown: the newest ones, which the list scrolls to,
// or those from the top of the view. Measuring every line would cost add all of ten thousand
// files more than its own work; the other lines are measured as they are painted.
constexpr int kLinesMeasuredAtOnce = 100;

}  // namespace

void QtListBox::ShowLines(int count) {
  const int before = lines_->rowCount();
  if (count == before) return;
  const QModelIndex top = indexAt(QPoint(0, 0));
  lines_->ShowLines(count);
  if (count < before) {
    ForgetWidestLine();
    const int first = top.isValid() ? std::min(top.row(), count) : 0;
    return MeasureLines(first, first + kLinesMeasuredAtOnce);
  }
  MeasureLines(std::max(before, count - kLinesMeasuredAtOnce), count);
  scrollTo(lines_->index(count - 1));  // the newest line in view
}

void QtListBox::ForgetWidestLine() {
  widestRow_ = -1;
  widestWidth_ = 0;
  widths_->SetWidestRow(-1);
  scheduleDelayedItemsLayout();
}

// Measured by its text alone: every line has the same icon before it.
void QtListBox::MeasureLines(int from, int to) {
  const int widestBefore = widestRow_;
  for (int row = from; row < to && row < Count(); ++row) {
    const int width = fontMetrics().horizontalAdvance(lines_->index(row).data().toString());
    if (width > widestWidth_) {
      widestWidth_ = width;
      widestRow_ = row;
    }
  }
  if (widestRow_ == widestBefore) return;
  widths_->SetWidestRow(widestRow_);
  // The view keeps the size of its lines until it lays them out again.
  scheduleDelayedItemsLayout();
}

bool QtListBox::ScrollsSideways() const {
  const_cast<QtListBox*>(this)->executeDelayedItemsLayout();
  return horizontalScrollBar()->maximum() > 0;
}

// The view sets its vertical range from the room its lines have, and only then the horizontal
// bar, which takes a line's room when a line is wider than the list: the range is set again
// from the room that is left, or the last line could not be scrolled into view. A list scrolled
// to its end stays there when the bar comes later.
// A line scrolled by the item would jump to its end at one click on the bar's arrow; a user
// reading a long line wants a few characters at a time, as on Windows.
void QtListBox::updateGeometries() {
  QScrollBar& lines = *verticalScrollBar();
  const bool atEnd = lines.maximum() > 0 && lines.value() == lines.maximum();
  const QSize room = viewport()->size();
  QListView::updateGeometries();
  if (viewport()->size() != room) QListView::updateGeometries();
  if (atEnd) lines.setValue(lines.maximum());
  horizontalScrollBar()->setSingleStep(2 * fontMetrics().height());
}

void QtListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  PaintListFocus(*this);
}

// Whole from top to bottom; a line wider than the list is shown as far as it is scrolled sideways.
bool QtListBox::RowShown(int row) const {
  const QRect line = visualRect(lines_->index(row));
  return line.isValid() && line.top() >= 0 && line.bottom() <= viewport()->rect().bottom();
}

void QtListBox::ShowLinesAnew(int count) {
  const QModelIndex top = indexAt(QPoint(0, 0));
  lines_->ShowLines(0);
  lines_->ShowLines(count);
  ForgetWidestLine();
  const int first = top.isValid() ? top.row() : 0;
  MeasureLines(first, first + kLinesMeasuredAtOnce);
}

std::string QtListBox::Line(int row) const { return FromQt(lines_->index(row).data().toString()); }

namespace {

// One picture in every state: the style would tint a selected line's icon otherwise.
QIcon IconOf(const QPixmap& pixmap) {
  QIcon icon;
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Active, QIcon::Disabled})
    icon.addPixmap(pixmap, mode);
  return icon;
}

QPixmap PixmapOf(const RgbBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Rgb pixel = bitmap.At(x, y);
      image.setPixel(x, y, qRgb(pixel.red, pixel.green, pixel.blue));
    }
  return QPixmap::fromImage(image);
}

}  // namespace

void QtListBox::SetLineNotes(LineNotes notes) {
  notes_ = std::move(notes);
  if (markIcon_.isNull()) {
    markIcon_ = IconOf(PixmapOf(LineMark()));
    QPixmap blank(kLineMarkSize, kLineMarkSize);
    blank.fill(Qt::transparent);
    blankIcon_ = IconOf(blank);
    setIconSize(QSize(kLineMarkSize, kLineMarkSize));
  }
  lines_->SetIcon([this](int row) { return notes_(row).marked ? markIcon_ : blankIcon_; });
  ForgetWidestLine();  // the lines are wider by the mark's column
  MeasureLines(0, kLinesMeasuredAtOnce);
  viewport()->update();
}

bool QtListBox::RowMarked(int row) const {
  const QVariant icon = lines_->index(row).data(Qt::DecorationRole);
  return !markIcon_.isNull() && icon.value<QIcon>().cacheKey() == markIcon_.cacheKey();
}

std::string QtListBox::RowToolTip(int row) const {
  return LineToolTip(Line(row), widths_->LineCut(row), notes_ ? notes_(row).note : std::string());
}

std::vector<int> QtListBox::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void QtListBox::SelectRows(const std::vector<int>& rows) {
  QItemSelection selection;
  for (int row : rows) selection.select(lines_->index(row), lines_->index(row));
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!rows.empty())
    selectionModel()->setCurrentIndex(lines_->index(rows.front()), QItemSelectionModel::NoUpdate);
}

Menu& QtListBox::ContextMenu() { return *contextMenu_; }

void QtListBox::ClickRow(int row, ClickKind kind) {
  const QModelIndex index = lines_->index(row);
  QItemSelectionModel& selection = *selectionModel();
  if (kind == ClickKind::range && selection.currentIndex().isValid()) {
    const QModelIndex anchor = selection.currentIndex();
    selection.select(QItemSelection(anchor, index), QItemSelectionModel::ClearAndSelect);
    return;  // the range's anchor stays where the last plain click put it
  }
  selection.setCurrentIndex(index, kind == ClickKind::toggle ? QItemSelectionModel::Toggle
                                                             : QItemSelectionModel::ClearAndSelect);
}

void QtListBox::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (event->key() == Qt::Key_Delete) return PressKey(ListKey::remove);
  if (control && event->key() == Qt::Key_Up) return PressKey(ListKey::moveUp);
  if (control && event->key() == Qt::Key_Down) return PressKey(ListKey::moveDown);
  QListView::keyPressEvent(event);
}

// A plain press on a line not selected chooses that line alone before the view sees it: the view
// then takes a move for a drag of that line, as it does on a selected line, rather than for a
// selection widened to the line under the mouse.
void QtListBox::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
      index.isValid() && !selectionModel()->isSelected(index))
    ClickRow(index.row(), ClickKind::alone);
  QListView::mousePressEvent(event);
}

void QtListBox::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  // A right click on a row that is not selected chooses it, as a left click would.
  if (index.isValid() && !selectionModel()->isSelected(index))
    ClickRow(index.row(), ClickKind::alone);
  contextMenu_->Popup(event->globalPos());
}

void QtListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (lines_->IsOwnDrag(*event->mimeData()) || event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void QtListBox::dragMoveEvent(QDragMoveEvent* event) {
  QListView::dragMoveEvent(event);  // draws the drop indicator
  if (lines_->IsOwnDrag(*event->mimeData()) || event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void QtListBox::dropEvent(QDropEvent* event) {
  if (lines_->IsOwnDrag(*event->mimeData())) {
    DragSelectedRowsTo(DropRow(event->position().toPoint()));
  } else if (event->mimeData()->hasUrls()) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
      if (url.isLocalFile()) paths.push_back(FromQt(url.toLocalFile()));
    }
    DropPaths(paths);
  }
  // The rows were moved by the owner; the view must not remove any as the end of a move.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

int QtListBox::DropRow(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  if (!index.isValid()) return Count();
  const QRect rect = visualRect(index);
  return pos.y() > rect.center().y() ? index.row() + 1 : index.row();
}

QtPicture::QtPicture(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place),
      shown_(place.bounds.width, place.bounds.height, QImage::Format_RGB32) {
  setFixedSize(place.bounds.width, place.bounds.height);
  shown_.fill(Qt::white);
}

void QtPicture::Show(const RgbBitmap& bitmap) {
  if (shown_.size() != QSize(bitmap.Width(), bitmap.Height()))
    shown_ = QImage(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(shown_.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Rgb pixel = bitmap.At(x, y);
      row[x] = qRgb(pixel.red, pixel.green, pixel.blue);
    }
  }
  update();
}

RgbBitmap QtPicture::Shown() const {
  RgbBitmap bitmap(shown_.width(), shown_.height(), Rgb{});
  for (int y = 0; y < shown_.height(); ++y) {
    for (int x = 0; x < shown_.width(); ++x) {
      const QRgb pixel = shown_.pixel(x, y);
      bitmap.Set(x, y, Rgb{uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))});
    }
  }
  return bitmap;
}

void QtPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, shown_);
}

QtGroupBox::QtGroupBox(QWidget* parent, const ControlPlace& place, const std::string& title)
    : QtControl(parent, place, ToQt(AmpersandMarkedText({title}))), title_(title) {}

void QtGroupBox::SetAccessKey(char key) {
  accessKey_ = key;
  setTitle(ToQt(AmpersandMarkedText({title_, key})));
}

Label& QtContainer::AddLabel(const ControlPlace& place, const std::string& text,
                             Alignment alignment) {
  return *new QtLabel(widget_, place, text, alignment);
}
Edit& QtContainer::AddEdit(const ControlPlace& place, const std::string& text) {
  return *new QtEdit(widget_, place, text);
}
Button& QtContainer::AddButton(const ControlPlace& place, const std::string& text) {
  return *new QtButton(widget_, place, text);
}
CheckBox& QtContainer::AddCheckBox(const ControlPlace& place, const std::string& text) {
  return *new QtCheckBox(widget_, place, text);
}
RadioButton& QtContainer::AddRadioButton(const ControlPlace& place, const std::string& text) {
  return *new QtRadioButton(widget_, place, text);
}
ComboBox& QtContainer::AddComboBox(const ControlPlace& place,
                                   const std::vector<std::string>& entries) {
  return *new QtComboBox(widget_, place, entries);
}
ListBox& QtContainer::AddListBox(const ControlPlace& place, LineText lineText) {
  return *new QtListBox(widget_, place, std::move(lineText));
}
GroupBox& QtContainer::AddGroupBox(const ControlPlace& place, const std::string& title) {
  return *new QtGroupBox(widget_, place, title);
}
Picture& QtContainer::AddPicture(const ControlPlace& place) {
  return *new QtPicture(widget_, place);
}
DirectoryListBox& QtContainer::AddDirectoryListBox(const ControlPlace& place) {
  return *new QtDirectoryListBox(widget_, place);
}
FileListBox& QtContainer::AddFileListBox(const ControlPlace& place) {
  return *new QtFileListBox(widget_, place);
}
ProgressBar& QtContainer::AddProgressBar(const ControlPlace& place) {
  return *new QtProgressBar(widget_, place);
}

}  // namespace imagegen::ui
