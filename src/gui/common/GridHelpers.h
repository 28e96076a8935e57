#pragma once

#include <QtCore/qnamespace.h>

class QTableView;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// True for a cell the "jump into next field" movement passes over although it can be edited
// (the cells of a padding entry).
inline constexpr int kSkipOnJumpRole = Qt::UserRole + 1;

// Enter in a table editor. When "jump into next field" is on and `key` is Enter or Return,
// moves the current cell to the next cell the user can change (right, then the first column of
// the next row, then back to the first row; read-only cells are passed over) and consumes the
// key (sets it to 0), so the table does not
// act on it. Otherwise nothing happens and the key reaches the table unchanged.
void Grid_Enter_Next_Cell(QTableView& table, int& key, const AppState& state);

// A double-click on the title of `column` (the header row): when "auto size by double click"
// is on, the column is sized to fit its widest text; otherwise nothing happens.
void Grid_Header_Auto_Size(QTableView& table, int column, const AppState& state);

// Wires both conveniences to `table`: its Enter key and its column titles' double-click; and
// Ctrl+Tab, which leaves the grid for the next control.
void installGridConveniences(QTableView& table, const AppState& state);

}  // namespace quillon::gui
