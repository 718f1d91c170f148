// The image list on an owner-data list box of several selected lines: the native click, Shift
// and Ctrl selection, and what the list box itself lacks: Delete and Ctrl+Up/Down, a context
// menu, dragging the selected lines to another place, and files dropped from the Explorer.
#pragma once

#include "ui/platform/win32/win32_line_list.h"

namespace imagegen::ui {

class Win32ListBox : public Win32LineList<ListBox> {
 public:
  Win32ListBox(const ControlHost& host, const ControlPlace& place, LineText lineText);
  ~Win32ListBox() override;

  void ShowLines(int count) override;
  void ShowLinesAnew(int count) override;
  int Count() const override { return LineCount(); }
  std::string Line(int row) const override { return lineText_(row); }
  bool RowShown(int row) const override;
  void SetLineNotes(LineNotes notes) override;
  bool RowMarked(int row) const override { return notes_ && notes_(row).marked; }
  std::string RowToolTip(int row) const override;
  bool ScrollsSideways() const override;
  void Draw(const DRAWITEMSTRUCT& item) override;
  std::vector<int> SelectedRows() const override;
  void SelectRows(const std::vector<int>& rows) override;
  Menu& ContextMenu() override { return contextMenu_; }
  void ClickRow(int row, ClickKind kind) override;
  void PressKey(ListKey key) override { Raise(OnKeyDown, key); }
  void DragSelectedRowsTo(int target) override { Raise(OnDragRows, target); }
  void DropPaths(const std::vector<std::string>& paths) override { Raise(OnDropPaths, paths); }

  // The list box's own messages, ahead of its window procedure; false leaves one to it.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  std::string LineAt(int row) const override { return lineText_(row); }

  // The row at a point of the list's client area, or -1 below the last line.
  int RowAt(POINT at) const;
  bool Selected(int row) const;
  // The row a drop at a point stands before: the nearer edge of the line under it.
  int DropRow(POINT at) const;
  void MouseDown(POINT at, WPARAM keys, LRESULT& result, bool& handled);
  void MouseMove(POINT at);
  void MouseUp(POINT at);
  void ShowDropMark(int row);  // -1 takes the mark away
  void OpenMenu(LPARAM screenPoint);
  void Dropped(HANDLE drop);  // an HDROP
  MarkColumn MarkColumnOf(int row) const;
  // The widest line is the widest of those measured since the lines were last shown anew; the
  // list scrolls sideways as far as its end.
  void ForgetWidestLine();
  void MeasureLines(int from, int to);
  // Whether the row's line is wider than the widest before, which it then is.
  bool Measure(const TextMeasure& measure, int row);
  void FitScrollBar();
  // Scrolls a step of a few characters to the right (1) or the left (-1).
  LRESULT ScrollSideways(int direction);

  LineText lineText_;
  LineNotes notes_;
  int widestRow_ = -1;   // the row of the widest line, as the font measures them; -1 for none
  int widestWidth_ = 0;  // pixels of its text
  bool widenPosted_ = false;
  Menu& contextMenu_;
  // Dragging the selected rows: from a press on a selected row until the button is let go.
  struct Drag {
    bool pressed = false;  // the button went down on a selected row
    bool moving = false;   // and the mouse left the system's drag rectangle
    POINT start{0, 0};
    int pressedRow = -1;
    int markedRow = -1;  // where the drop mark is drawn, or -1
  } drag_;
};

}  // namespace imagegen::ui
