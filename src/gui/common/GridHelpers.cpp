#include "gui/common/GridHelpers.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "core/shell/AppState.h"
#include "core/shell/GridNavigation.h"

namespace quillon::gui {

void Grid_Enter_Next_Cell(QTableView& table, int& key, const AppState& state) {
  if (!state.enable_jump_field_tables || (key != Qt::Key_Return && key != Qt::Key_Enter)) return;
  // In a list the user only chooses from, Enter is the dialog's (it presses OK).
  if (table.editTriggers() == QAbstractItemView::NoEditTriggers) return;
  const QAbstractItemModel* model = table.model();
  const QModelIndex current = table.currentIndex();
  if (model && current.isValid()) {
    // Only cells the user can change are stepped on (not row numbers, names, padding).
    const GridCell next = quillon::Grid_Enter_Next_Editable_Cell(
        {current.row(), current.column()}, model->rowCount(), model->columnCount(),
        [model](GridCell cell) {
          const QModelIndex index = model->index(cell.row, cell.column);
          // Padding entries can be placed, but the movement passes them over.
          return (model->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) != 0 &&
                 !index.data(kSkipOnJumpRole).toBool();
        });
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
      const auto* press = static_cast<QKeyEvent*>(event);
      if (press->key() == Qt::Key_Tab && (press->modifiers() & Qt::ControlModifier)) {
        leaveGrid();
        return true;
      }
      int key = press->key();
      Grid_Enter_Next_Cell(table_, key, state_);
      if (key == 0) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Ctrl+Tab: the focus goes to the control after the grid (Tab moves between its cells).
  void leaveGrid() {
    const bool cells = table_.tabKeyNavigation();
    table_.setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&table_, &tab);
    table_.setTabKeyNavigation(cells);
  }

  QTableView& table_;
  const AppState& state_;
};

}  // namespace

void installGridConveniences(QTableView& table, const AppState& state) {
  new GridConveniences(table, state);
}

}  // namespace quillon::gui
