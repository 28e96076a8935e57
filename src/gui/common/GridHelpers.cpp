#include "gui/common/GridHelpers.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "core/shell/AppState.h"
#include "core/shell/GridNavigation.h"

namespace quillon::gui {

void Grid_Enter_Next_Cell(QTableView& table, int& key, const AppState& state) {
  if (!state.enable_jump_field_tables || (key != Qt::Key_Return && key != Qt::Key_Enter)) return;
  const QAbstractItemModel* model = table.model();
  const QModelIndex current = table.currentIndex();
  if (model && current.isValid()) {
    const GridCell next = quillon::Grid_Enter_Next_Cell({current.row(), current.column()},
                                                        model->rowCount(), model->columnCount());
    table.setCurrentIndex(model->index(next.row, next.column));
  }
  key = 0;
}

void Grid_Header_Auto_Size(QTableView& table, int column, const AppState& state) {
  if (state.Double_Click_Auto_Size) table.resizeColumnToContents(column);
}

namespace {

class GridConveniences final : public QObject {
 public:
  GridConveniences(QTableView& table, const AppState& state)
      : QObject(&table), table_(table), state_(state) {
    table.installEventFilter(this);
    connect(table.horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { Grid_Header_Auto_Size(table_, column, state_); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &table_ && event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      Grid_Enter_Next_Cell(table_, key, state_);
      if (key == 0) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QTableView& table_;
  const AppState& state_;
};

}  // namespace

void installGridConveniences(QTableView& table, const AppState& state) {
  new GridConveniences(table, state);
}

}  // namespace quillon::gui
