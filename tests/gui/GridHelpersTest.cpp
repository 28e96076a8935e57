// The two table conveniences the Software Options switch.
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "GuiTest.h"
#include "core/shell/AppState.h"
#include "gui/common/GridHelpers.h"

using namespace quillon;
using namespace quillon::gui;

class GridHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  // Grid_Enter_Next_Cell acts only while state.enable_jump_field_tables is set. When it moves the
  // current cell, it sets the key to 0 so the table does not handle it as well. Otherwise it
  // leaves both the key and the current cell untouched.
  void enterMovesOnlyWhenSwitchedOn() {
    AppState state;
    QStandardItemModel model(2, 3);
    QTableView table;
    table.setModel(&model);
    installGridConveniences(table, state);
    table.setCurrentIndex(model.index(1, 2));

    int key = Qt::Key_Return;
    Grid_Enter_Next_Cell(table, key, state);  // off: the key reaches the table unchanged
    QCOMPARE(key, int(Qt::Key_Return));
    QCOMPARE(table.currentIndex(), model.index(1, 2));

    state.enable_jump_field_tables = true;
    // The model has 2 rows and 3 columns and the current cell is row 1, column 2, the last cell.
    // The move wraps past the end of the table to row 0, column 0.
    Grid_Enter_Next_Cell(table, key, state);  // last column of the last row: first cell
    QCOMPARE(key, 0);
    QCOMPARE(table.currentIndex(), model.index(0, 0));

    // keyClick goes through the event filter that installGridConveniences put on the table. Enter
    // therefore moves one column right, from (0,0) to (0,1). Tab is not a jump key and stays as it
    // was.
    QTest::keyClick(&table, Qt::Key_Enter);  // through the installed filter
    QCOMPARE(table.currentIndex(), model.index(0, 1));
    int other = Qt::Key_Tab;
    Grid_Enter_Next_Cell(table, other, state);
    QCOMPARE(other, int(Qt::Key_Tab));
  }

  void headerDoubleClickFitsColumnOnlyWhenSwitchedOn() {
    AppState state;
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QString(80, QChar('W'))));
    QTableView table;
    table.setModel(&model);
    table.horizontalHeader()->setMinimumSectionSize(5);
    table.setColumnWidth(0, 20);
    // With Double_Click_Auto_Size off, the width set by hand stays at 20. Once the switch is on,
    // the column fits its 80-character text and grows past 200.
    Grid_Header_Auto_Size(table, 0, state);
    QCOMPARE(table.columnWidth(0), 20);
    state.Double_Click_Auto_Size = true;
    Grid_Header_Auto_Size(table, 0, state);
    QVERIFY(table.columnWidth(0) > 200);
  }
};

QUILLON_GUI_TEST(GridHelpersTest)
#include "GridHelpersTest.moc"
