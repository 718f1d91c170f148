#include "ui/platform/qt/qt_controls.h"

#include <QPainter>
#include <utility>

#include "ui/platform/qt/qt_file_controls.h"

namespace imagegen::ui {

QtLabel::QtLabel(QWidget* parent, const ControlPlace& place, const std::string& text,
                 Alignment alignment)
    : QtControl(parent, place, ToQt(text)) {
  if (alignment == Alignment::right) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    : QtControl(parent, place, ToQt(text)) {
  connect(this, &QPushButton::clicked, this, [this] { Raise(OnClick); });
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

QtListBox::QtListBox(QWidget* parent, const ControlPlace& place, LineText lineText)
    : QtControl(parent, place),
      lines_(new LineListModel(
          [lineText = std::move(lineText)](int row) { return ToQt(lineText(row)); }, this)) {
  setModel(lines_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);  // ten thousand lines stay quick to show
}

std::string QtListBox::Line(int row) const { return FromQt(lines_->index(row).data().toString()); }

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
    : QtControl(parent, place, ToQt(title)) {}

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

}  // namespace imagegen::ui
