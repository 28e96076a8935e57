/*
 * Holds a list of column titles and rows of texts for a Qt table view. setHeaders and setRows
 * replace them, and setRow updates one row in place. The check column turns one column's texts
 * into check states, and a click on one of them goes to a handler instead of changing the row. The
 * optional empty row exists only in rowCount, so every other method guards with isDataRow and
 * treats that row as blank.
 */
#include "gui/ethercat/TextGridModel.h"

#include "gui/ethercat/EtherCATGridModels.h"

namespace quillon::gui {

void TextGridModel::setHeaders(const QStringList& headers) {
  // A different title count changes columnCount, so views need a reset. The same count only needs
  // the header repainted: retranslating three titles emits headerDataChanged for sections 0 to 2.
  const bool resize = headers.size() != headers_.size();
  if (resize) beginResetModel();
  headers_ = headers;
  if (resize) {
    endResetModel();
  } else if (!headers_.isEmpty()) {
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(headers_.size()) - 1);
  }
}

void TextGridModel::setRows(std::vector<QStringList> rows, bool emptyRow) {
  beginResetModel();
  rows_ = std::move(rows);
  emptyRow_ = emptyRow;
  endResetModel();
}

void TextGridModel::setRow(int row, const QStringList& texts) {
  // Rows out of range, including the shown empty row, are ignored.
  if (!isDataRow(row)) return;
  rows_[static_cast<std::size_t>(row)] = texts;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TextGridModel::setCheckColumn(int column, CheckHandler onCheck) {
  checkColumn_ = column;
  onCheck_ = std::move(onCheck);
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // No rows with emptyRow_ gives 1, no rows without it gives 0, and three rows give 3.
  return rows_.empty() && emptyRow_ ? 1 : dataRows();
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !isDataRow(index.row())) return {};
  const QStringList& row = rows_[static_cast<std::size_t>(index.row())];
  // A row shorter than the titles shows empty cells in its missing columns.
  const QString text = index.column() < row.size() ? row[index.column()] : QString();
  // A check cell shows no text, only its state; the edit role still gives the raw text.
  if (index.column() == checkColumn_) {
    if (role == Qt::CheckStateRole) return isCheckText(text) ? Qt::Checked : Qt::Unchecked;
    return role == Qt::EditRole ? QVariant(text) : QVariant();
  }
  return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(text) : QVariant();
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !isDataRow(index.row()) || index.column() != checkColumn_ ||
      (role != Qt::CheckStateRole && role != Qt::EditRole) || !onCheck_) {
    return false;
  }
  // Nothing is stored here: the handler writes the row back through setRow. If it leaves the row
  // unchanged, the box keeps its old state.
  onCheck_(index.row(), isCheckText(value));
  return true;
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Only data rows become checkable, so the empty row shows no box.
  if (index.column() == checkColumn_ && isDataRow(index.row())) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < headers_.size()) {
    return headers_[section];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace quillon::gui
