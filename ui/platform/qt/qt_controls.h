// The standard controls on Qt widgets, and the container that makes them.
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
#include <memory>

#include "ui/platform/qt/line_list_model.h"
#include "ui/platform/qt/line_width_delegate.h"
#include "ui/platform/qt/qt_control.h"
#include "ui/platform/window.h"

namespace imagegen::ui {

// Each control in this header is at once the program's interface and the Qt widget: the
// capitalised functions call Qt's lower-case ones on the same object. This label may show less
// than it was given, so Text() and ShownText() can differ.
class QtLabel : public QtControl<Label, QLabel> {
 public:
  QtLabel(QWidget* parent, const ControlPlace& place, const std::string& text, Alignment alignment);
  // A shortened label's widget holds only the short form, so the text then comes from text_;
  // otherwise the widget's own text is complete and text_ is not consulted.
  std::string Text() const override { return elides_ ? text_ : FromQt(text()); }
  void SetText(const std::string& text) override;
  void FitToText() override;
  // Measures in the label's present font, as one line and without changing the label; a result
  // taken before a font change no longer holds.
  int TextWidth(const std::string& text) const override {
    return fontMetrics().horizontalAdvance(ToQt(text));
  }
  void ElidePathsInTheMiddle() override;
  // Replaces any alignment set before, so a right-aligned label turns left-aligned. Without
  // AlignTop Qt would centre the lines vertically.
  void WrapWords() override {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  std::string ShownText() const override { return FromQt(text()); }

 private:
  bool elides_ = false;
  std::string text_;  // as given, when it is shown shortened
};

class QtEdit : public QtControl<Edit, QLineEdit> {
 public:
  QtEdit(QWidget* parent, const ControlPlace& place, const std::string& text);
  std::string Text() const override { return FromQt(text()); }
  void SetText(const std::string& text) override { setText(ToQt(text)); }
};

class QtButton : public QtControl<Button, QPushButton> {
 public:
  QtButton(QWidget* parent, const ControlPlace& place, const std::string& text);
  void Click() override { click(); }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  void SetAccessKey(char key) override;
  char AccessKey() const override { return accessKey_; }

 private:
  // QPushButton reads an ampersand in its own text as the mark of a shortcut, so the text as given
  // is kept apart from what the widget holds.
  std::string text_;
  char accessKey_ = 0;
};

class QtCheckBox : public QtControl<CheckBox, QCheckBox> {
 public:
  QtCheckBox(QWidget* parent, const ControlPlace& place, const std::string& text);
  bool Checked() const override { return isChecked(); }
  // Qt emits toggled for this if the state changes, but not clicked; Click() flips the box and
  // emits both.
  void SetChecked(bool checked) override { setChecked(checked); }
  void Click() override { click(); }
};

class QtRadioButton : public QtControl<RadioButton, QRadioButton> {
 public:
  QtRadioButton(QWidget* parent, const ControlPlace& place, const std::string& text);
  bool Checked() const override { return isChecked(); }
  // By default Qt unchecks the other radio buttons with the same parent widget, so the buttons of
  // one choice must be made by the same container.
  void Select() override { setChecked(true); }
  void Click() override { click(); }
};

class QtComboBox : public QtControl<ComboBox, QComboBox> {
 public:
  QtComboBox(QWidget* parent, const ControlPlace& place, const std::vector<std::string>& entries);
  // -1 when no entry is current, as in an empty list; SetItemIndex(-1) clears the choice.
  int ItemIndex() const override { return currentIndex(); }
  void SetItemIndex(int index) override { setCurrentIndex(index); }
  std::string Text() const override { return FromQt(currentText()); }
  void Choose(int index) override;
  void SetEntries(const std::vector<std::string>& entries) override;
};

class QtMenu;

// Several rows selectable; Delete and Ctrl+Up/Down, the context menu, dragging rows and dropping
// files are passed to the owner, which changes its lines and shows them anew.
class QtListBox : public QtControl<ListBox, QListView> {
 public:
  QtListBox(QWidget* parent, const ControlPlace& place, LineText lineText);
  // contextMenu_ points to a class that is only declared above, and deleting it needs the full
  // type, so the destructor must be defined where QtMenu is complete.
  ~QtListBox() override;
  void ShowLines(int count) override;
  void ShowLinesAnew(int count) override;
  int Count() const override { return lines_->rowCount(); }
  std::string Line(int row) const override;
  bool RowShown(int row) const override;
  void SetLineNotes(LineNotes notes) override;
  bool RowMarked(int row) const override;
  std::string RowToolTip(int row) const override;
  bool ScrollsSideways() const override;
  std::vector<int> SelectedRows() const override;
  void SelectRows(const std::vector<int>& rows) override;
  Menu& ContextMenu() override;
  void ClickRow(int row, ClickKind kind) override;
  // This and the next two functions raise the owner's events directly, with no Qt event behind
  // them, and change no rows themselves.
  void PressKey(ListKey key) override { Raise(OnKeyDown, key); }
  void DragSelectedRowsTo(int target) override { Raise(OnDragRows, target); }
  void DropPaths(const std::vector<std::string>& paths) override { Raise(OnDropPaths, paths); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;

 private:
  // The row a drop at pos stands before.
  int DropRow(const QPoint& pos) const;
  // The widest line is the widest of those measured since the lines were last shown anew: the
  // horizontal scroll bar reaches its end.
  void ForgetWidestLine();
  void MeasureLines(int from, int to);

  LineListModel* lines_;
  LineWidthDelegate* widths_;
  // Row numbers begin at 0, so -1 means that no row holds the widest line yet.
  int widestRow_ = -1;
  int widestWidth_ = 0;
  std::unique_ptr<QtMenu> contextMenu_;
  LineNotes notes_;
  QIcon markIcon_;   // LineMark, before a marked line
  QIcon blankIcon_;  // as wide, before every other line, so that the texts stay in one column
};

class QtPicture : public QtControl<Picture, QWidget> {
 public:
  QtPicture(QWidget* parent, const ControlPlace& place);
  void Show(const RgbBitmap& bitmap) override;
  RgbBitmap Shown() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Qt may ask for a repaint at any time, so the picture must be kept after Show() has returned.
  QImage shown_;
};

// Makes the controls as children of one widget: the window's client area or a group box.
class QtContainer : public Container {
 public:
  explicit QtContainer(QWidget* widget) : widget_(widget) {}
  // The reference returned by this and the other Add functions lasts as long as the Qt parent
  // keeps the control; the caller must not delete it.
  Label& AddLabel(const ControlPlace& place, const std::string& text, Alignment alignment) override;
  Edit& AddEdit(const ControlPlace& place, const std::string& text) override;
  Button& AddButton(const ControlPlace& place, const std::string& text) override;
  CheckBox& AddCheckBox(const ControlPlace& place, const std::string& text) override;
  RadioButton& AddRadioButton(const ControlPlace& place, const std::string& text) override;
  ComboBox& AddComboBox(const ControlPlace& place,
                        const std::vector<std::string>& entries) override;
  ListBox& AddListBox(const ControlPlace& place, LineText lineText) override;
  GroupBox& AddGroupBox(const ControlPlace& place, const std::string& title) override;
  Picture& AddPicture(const ControlPlace& place) override;
  DirectoryListBox& AddDirectoryListBox(const ControlPlace& place) override;
  FileListBox& AddFileListBox(const ControlPlace& place) override;
  ProgressBar& AddProgressBar(const ControlPlace& place) override;

 private:
  QWidget* widget_;  // owns every control made, as Qt's parent
};

class QtGroupBox : public QtControl<GroupBox, QGroupBox> {
 public:
  QtGroupBox(QWidget* parent, const ControlPlace& place, const std::string& title);
  Container& ClientArea() override { return controls_; }
  void SetAccessKey(char key) override;
  char AccessKey() const override { return accessKey_; }

 private:
  std::string title_;
  char accessKey_ = 0;
  // Only the pointer is stored here, while the group box is still being constructed, so nothing is
  // called on it too early. Controls made through ClientArea() become children of this group box,
  // and ~QGroupBox deletes them after controls_ is gone; the container itself deletes nothing.
  QtContainer controls_{this};
};

}  // namespace imagegen::ui
