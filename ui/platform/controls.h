// The window's standard controls: thin Qt widgets that carry their control name and raise
// their events by the rules the window relies on. Each event is a plain callback that the
// window sets; a control whose callback is empty raises nothing.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/platform/line_list_model.h"

namespace imagegen::ui {

using Event = std::function<void()>;

// Gives a new control its parent, name and place in the parent's client area. The controls are
// made as children of their parent from the start, so that they take the window's font at once:
// a control made without a parent would lay out its text in the application's default font,
// which would be loaded for nothing.
void PlaceControl(QWidget* control, QWidget* parent, const char* name, int left, int top, int width,
                  int height);

class TLabel : public QLabel {
 public:
  TLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
         int height);
};

class TEdit : public QLineEdit {
 public:
  TEdit(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
        int height);
};

class TButton : public QPushButton {
 public:
  TButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
          int height);
  Event OnClick;  // the user clicked it
};

// Raises OnClick whenever it is ticked or cleared, by the user or by the program.
class TCheckBox : public QCheckBox {
 public:
  TCheckBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
            int height);
  Event OnClick;
};

// Radio buttons group by their parent group box: selecting one deselects the others of that box
// only. OnClick is raised when the button becomes selected, by the user or by the program; a
// button that was already selected, or that loses its selection, raises nothing.
class TRadioButton : public QRadioButton {
 public:
  TRadioButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
               int height);
  Event OnClick;
};

// A choice list of fixed entries. OnChange is raised when the user picks an entry (by mouse,
// keyboard or wheel), never when the program sets the entry.
class TComboBox : public QComboBox {
 public:
  TComboBox(QWidget* parent, const char* name, const std::vector<const char*>& entries, int left,
            int top, int width, int height);
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  Event OnChange;
};

// A list of text lines, one selectable, shown in the order they were added. The owner keeps the
// lines; lineText gives the list a line's text when the list shows it.
class TListBox : public QListView {
 public:
  TListBox(QWidget* parent, const char* name, int left, int top, int width, int height,
           LineText lineText);
  // The owner's lines now number count: the lines after the ones shown are appended; fewer
  // lines (the owner's were removed) are shown anew.
  void ShowLines(int count) { lines_->ShowLines(count); }
  int count() const { return lines_->rowCount(); }
  QString Line(int row) const { return lines_->index(row).data().toString(); }

 private:
  LineListModel* lines_;
};

class TGroupBox : public QGroupBox {
 public:
  TGroupBox(QWidget* parent, const char* name, const QString& title, int left, int top, int width,
            int height);
};

// A picture with a canvas of its own size, shown unscaled from its top left corner.
class TImage : public QWidget {
 public:
  TImage(QWidget* parent, const char* name, int left, int top, int width, int height);
  QImage& Canvas() { return canvas_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage canvas_;
};

}  // namespace imagegen::ui
