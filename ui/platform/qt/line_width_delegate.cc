/*
 * Sets the width a list view gives its lines and draws the list's focus rectangle. When scrolling,
 * one row named by the owner sizes every line; when eliding, only the height of a line counts.
 * Each painted row is reported back, so an owner can measure lines as they appear and name a wider
 * one.
 */
#include "ui/platform/qt/line_width_delegate.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace imagegen::ui {

LineWidthDelegate::LineWidthDelegate(QListView* list, LongLines longLines)
    : QStyledItemDelegate(list), list_(list), longLines_(longLines) {}

int LineWidthDelegate::WholeWidth(int row) const {
  QStyleOptionViewItem option;
  option.initFrom(list_);
  option.font = list_->font();
  option.decorationSize = list_->iconSize();
  option.features = QStyleOptionViewItem::HasDisplay;
  // The base class is asked directly: this class's own sizeHint would answer with the widest row's
  // width, or 1, instead of this row's.
  return QStyledItemDelegate::sizeHint(option, list_->model()->index(row, 0)).width();
}

bool LineWidthDelegate::LineCut(int row) const {
  return WholeWidth(row) > list_->viewport()->width();
}

QSize LineWidthDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  if (longLines_ == LongLines::elide) {
    // Narrower than any list: the view then lays every line out as wide as itself.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(1);
    return size;
  }
  // With no widest row set (-1), or one past the end of a shortened list, the line's own size is
  // used.
  const bool widest = widestRow_ >= 0 && widestRow_ < index.model()->rowCount();
  return QStyledItemDelegate::sizeHint(option,
                                       widest ? index.model()->index(widestRow_, 0) : index);
}

void LineWidthDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (painted_) painted_(index.row());
}

// Call it from the list's paint event, after the view has painted: Qt lets a widget be painted
// only there, and the lines would cover a rectangle drawn earlier.
void PaintListFocus(QListView& list) {
  if (!list.hasFocus()) return;
  QStyleOptionFocusRect focus;
  focus.initFrom(&list);
  // Shown after a click too, not only after a move by the keyboard.
  focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
  const QModelIndex current = list.currentIndex();
  focus.rect =
      current.isValid() ? list.visualRect(current) : list.viewport()->rect().adjusted(1, 1, -1, -1);
  focus.backgroundColor = list.palette().color(
      current.isValid() && list.selectionModel()->isSelected(current) ? QPalette::Highlight
                                                                      : QPalette::Base);
  QPainter painter(list.viewport());
  list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &list);
}

}  // namespace imagegen::ui
