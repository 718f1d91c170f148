// How wide a list view lays out its lines, which decides what a line too long for the list
// does: the image list scrolls sideways to it, the browsing lists end it with "…".
#pragma once

#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <utility>

namespace imagegen::ui {

enum class LongLines {
  scroll,  // every line as wide as the widest: a horizontal scroll bar reaches every end
  elide,   // no line wider than the list: a long one ends with "…" (the view's elide mode)
};

class LineWidthDelegate : public QStyledItemDelegate {
 public:
  LineWidthDelegate(QListView* list, LongLines longLines);

  // For scroll: the row of the widest line. A list of uniform item sizes lays out every line
  // as the size of one; this one's, so that the widest fits.
  void SetWidestRow(int row) { widestRow_ = row; }
  // Whether the row's line, its icon and margins included, is wider than the list shows.
  bool LineCut(int row) const;
  // Called with each row painted, after it is.
  void OnLinePainted(std::function<void(int row)> painted) { painted_ = std::move(painted); }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  // The width the row's line takes shown whole.
  int WholeWidth(int row) const;

  QListView* list_;
  LongLines longLines_;
  int widestRow_ = -1;
  std::function<void(int row)> painted_;
};

// Paints where the keyboard focus is once the list has painted its lines: a focus rectangle
// around the current line, or around the whole list when it has no current line (nothing
// chosen yet, or no lines), whatever the style's own rule for focus rectangles.
void PaintListFocus(QListView& list);

}  // namespace imagegen::ui
