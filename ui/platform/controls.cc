#include "ui/platform/controls.h"

#include <QPainter>
#include <utility>

namespace imagegen::ui {

namespace {

// Calls the event when it is set; the window leaves events without a handler empty.
void Raise(const Event& event) {
  if (event) event();
}

}  // namespace

void PlaceControl(QWidget* control, QWidget* parent, const char* name, int left, int top, int width,
                  int height) {
  if (control->parentWidget() != parent) control->setParent(parent);
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
}

TLabel::TLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
               int height)
    : QLabel(text, parent) {
  PlaceControl(this, parent, name, left, top, width, height);
}

TEdit::TEdit(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
             int height)
    : QLineEdit(parent) {
  PlaceControl(this, parent, name, left, top, width, height);
  // Set afterwards: a line edit lays out the text given to its constructor in the default font.
  setText(text);
}

TButton::TButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width, int height)
    : QPushButton(text, parent) {
  PlaceControl(this, parent, name, left, top, width, height);
  connect(this, &QPushButton::clicked, this, [this] { Raise(OnClick); });
}

TCheckBox::TCheckBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                     int width, int height)
    : QCheckBox(text, parent) {
  PlaceControl(this, parent, name, left, top, width, height);
  connect(this, &QCheckBox::toggled, this, [this] { Raise(OnClick); });
}

TRadioButton::TRadioButton(QWidget* parent, const char* name, const QString& text, int left,
                           int top, int width, int height)
    : QRadioButton(text, parent) {
  PlaceControl(this, parent, name, left, top, width, height);
  // toggled(true) comes once the button is selected, after the group's previous choice has been
  // cleared, and not at all for a click on the button already selected.
  connect(this, &QRadioButton::toggled, this, [this](bool selected) {
    if (selected) Raise(OnClick);
  });
}

TComboBox::TComboBox(QWidget* parent, const char* name, const std::vector<const char*>& entries,
                     int left, int top, int width, int height)
    : QComboBox(parent) {
  PlaceControl(this, parent, name, left, top, width, height);
  for (const char* entry : entries) addItem(QString::fromUtf8(entry));
  setMaxVisibleItems(int(entries.size()));
  // activated is the user's pick; setCurrentIndex from the program does not raise it.
  connect(this, &QComboBox::activated, this, [this] { Raise(OnChange); });
}

TListBox::TListBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                   LineText lineText)
    : QListView(parent), lines_(new LineListModel(std::move(lineText), this)) {
  PlaceControl(this, parent, name, left, top, width, height);
  setModel(lines_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);  // ten thousand lines stay quick to show
}

TGroupBox::TGroupBox(QWidget* parent, const char* name, const QString& title, int left, int top,
                     int width, int height)
    : QGroupBox(title, parent) {
  PlaceControl(this, parent, name, left, top, width, height);
}

TImage::TImage(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QWidget(parent), canvas_(width, height, QImage::Format_RGB32) {
  PlaceControl(this, parent, name, left, top, width, height);
  canvas_.fill(Qt::white);
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

}  // namespace imagegen::ui
