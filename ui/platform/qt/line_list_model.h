// The lines of a list control as a light model: the control's owner keeps the lines, the model
// keeps only their count and asks for a line's text when the view shows that line. Ten thousand
// lines then cost the window no memory of their own, where an item object per line would.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QMimeData>
#include <functional>
#include <utility>

namespace imagegen::ui {

// The text of the line at a row, from 0 to the count shown less one.
using QtLineText = std::function<QString(int row)>;
// The icon before the line at a row.
using QtLineIcon = std::function<QIcon(int row)>;

class LineListModel : public QAbstractListModel {
 public:
  LineListModel(QtLineText lineText, QObject* parent);

  // Every line shows this icon before its text; one icon shared by all lines.
  void SetIcon(const QIcon& icon);
  // Each line shows the icon that lineIcon gives for it.
  void SetIcon(QtLineIcon lineIcon) { lineIcon_ = std::move(lineIcon); }
  // Each line's tooltip, as lineToolTip gives it; an empty text shows none.
  void SetToolTip(QtLineText lineToolTip) { lineToolTip_ = std::move(lineToolTip); }
  // Shows count lines: a larger count appends the lines after the ones shown, a smaller one
  // shows the list anew from its first line.
  void ShowLines(int count);
  // Lets the view start a drag from the selected lines: Qt drags only lines whose flags say so.
  void SetLinesDraggable(bool draggable) { draggable_ = draggable; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A drag of lines carries which model they came from, so that a drop knows its own lines
  // from another program's data; the owner moves them by its own selection.
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool IsOwnDrag(const QMimeData& data) const;

 private:
  QtLineText lineText_;
  QtLineIcon lineIcon_;
  QtLineText lineToolTip_;
  int count_ = 0;
  bool draggable_ = false;
};

}  // namespace imagegen::ui
