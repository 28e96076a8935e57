#pragma once

#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

namespace quillon::gui {

// A read-only grid of texts for the editor's small dialogs: titles, rows of texts, and at
// most one check-box column whose cells hold "Y"/"N". A grid without data rows can show one
// empty row, as those dialogs do.
class TextGridModel final : public QAbstractTableModel {
 public:
  using CheckHandler = std::function<void(int row, bool checked)>;

  explicit TextGridModel(QObject* parent) : QAbstractTableModel(parent) {}

  void setHeaders(const QStringList& headers);
  // Replaces the rows; with no rows and `emptyRow`, one empty row is shown.
  void setRows(std::vector<QStringList> rows, bool emptyRow = true);
  // Replaces the texts of data row `row`.
  void setRow(int row, const QStringList& texts);
  // The number of data rows (the empty row is not one).
  int dataRows() const { return static_cast<int>(rows_.size()); }
  bool isDataRow(int row) const { return row >= 0 && row < dataRows(); }
  // Cells of `column` are check boxes; a click on one of a data row calls `onCheck` with the
  // new state, which decides what the row then holds (through setRow).
  void setCheckColumn(int column, CheckHandler onCheck);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  std::vector<QStringList> rows_;
  bool emptyRow_ = true;
  int checkColumn_ = -1;
  CheckHandler onCheck_;
};

}  // namespace quillon::gui
