/*
 * Answers a view's requests for lines it does not store: data calls the owner's functions at each
 * request, for rows below the count that ShowLines last set. Only a change of that count signals
 * the view; a new icon, tooltip or text does not.
 */
#include "ui/platform/qt/line_list_model.h"

namespace imagegen::ui {

LineListModel::LineListModel(QtLineText lineText, QObject* parent)
    : QAbstractListModel(parent), lineText_(std::move(lineText)) {}

void LineListModel::SetIcon(const QIcon& icon) {
  lineIcon_ = [icon](int) { return icon; };
}

// Going from 3 lines to 5 inserts rows 3 to 4, as Qt counts the last row in. Going from 5 to 3
// resets the model, which also clears the view's selection and current line. An equal count
// signals nothing.
void LineListModel::ShowLines(int count) {
  if (count > count_) {
    beginInsertRows({}, count_, count - 1);
    count_ = count;
    endInsertRows();
  } else if (count < count_) {
    beginResetModel();
    count_ = count;
    endResetModel();
  }
}

int LineListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_) return {};
  if (role == Qt::DisplayRole) return lineText_(index.row());
  if (role == Qt::DecorationRole && lineIcon_) return lineIcon_(index.row());
  if (role == Qt::ToolTipRole && lineToolTip_) {
    const QString text = lineToolTip_(index.row());
    if (!text.isEmpty()) return text;  // no tooltip at all, rather than an empty one
  }
  return {};
}

namespace {

constexpr char kLinesMimeType[] = "application/x-imagegen-list-lines";

}  // namespace

QStringList LineListModel::mimeTypes() const { return {kLinesMimeType}; }

QMimeData* LineListModel::mimeData(const QModelIndexList&) const {
  auto* data = new QMimeData;
  // The address serves as an identity only: IsOwnDrag compares its digits and does not turn them
  // back into a pointer.
  data->setData(kLinesMimeType, QByteArray::number(quintptr(this)));
  return data;
}

bool LineListModel::IsOwnDrag(const QMimeData& data) const {
  return data.data(kLinesMimeType) == QByteArray::number(quintptr(this));
}

Qt::ItemFlags LineListModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractListModel::flags(index);
  if (!draggable_) return flags;
  // A line dragged onto another lands before or after it, never into it: only the list as a
  // whole takes drops.
  return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags | Qt::ItemIsDropEnabled;
}

}  // namespace imagegen::ui
