#pragma once

// Drives the EtherCAT master editor (Step 3) the way a user does: through the main window's
// step button, the editor's buttons and grid cells, and the dialogs it opens, each answered by
// a script of the harness.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "Harness.h"
#include "core/shell/Projects.h"
#include "gui/esi/TFEtherCATMaster_SelectDev.h"
#include "gui/ethercat/EtherCATGridModels.h"
#include "gui/ethercat/TFEtherCATMaster.h"
#include "gui/shell/TFQuilloneFirmWare.h"

namespace quillon::gui::test {

// A public ESI file of the test data.
inline std::filesystem::path corpusEsi(const std::string& name) {
  return std::filesystem::path(QUILLON_TESTDATA_DIR) / "esi" / name;
}

// A hand-written ESI file of the fixtures.
inline std::filesystem::path fixtureEsi(const std::string& name) {
  return std::filesystem::path(QUILLON_FIXTURES_DIR) / "esi" / name;
}

inline QString toQString(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Starts the program and opens a new project `name`.
inline void startWithProject(Harness& h, const std::string& name = "Line1") {
  h.start();
  createNewProject(h.state.Projects_Dir, name);
  openProject(h.state, name);
}

// Presses "EtherCAT Set Access" and lets `script` act on the editor while it is shown.
inline void runEditor(Harness& h, const std::function<void(TFEtherCATMaster&)>& script) {
  h.modal.expect([script](QDialog& d) { script(static_cast<TFEtherCATMaster&>(d)); });
  h.main().Btn_EtherCAT_Set_Access->click();
}

// Presses "Add" and picks `file`; for a file with several devices the selection dialog
// chooses `deviceRow` (-1: no dialog is expected).
inline void addSlave(Harness& h, TFEtherCATMaster& editor, const std::filesystem::path& file,
                     int deviceRow = -1) {
  h.prompts.files.push_back(toQString(file));
  if (deviceRow >= 0) {
    h.modal.expect([deviceRow](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      select.ACG->selectRow(deviceRow);
      select.Btn_OK->click();
    });
  }
  editor.Btn_Add_EtherCAT_Slave->click();
}

inline QString cellText(const QTableView& grid, int row, int column, int role = Qt::DisplayRole) {
  return grid.model()->index(row, column).data(role).toString();
}

// Opens the cell editor of (row, column) and types `text` over its content; the editor stays
// open, as when the user goes straight for a button.
inline void typeInCell(QTableView& grid, int row, int column, const QString& text) {
  const QModelIndex index = grid.model()->index(row, column);
  grid.setCurrentIndex(index);
  grid.edit(index);
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(index));
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, text);
}

// Sets a cell as a finished edit does.
inline void setCell(QTableView& grid, int row, int column, const QVariant& value,
                    int role = Qt::EditRole) {
  QVERIFY(grid.model()->setData(grid.model()->index(row, column), value, role));
}

// Gives every slave a node address and every process data entry a byte of its own (inputs
// from byte 0, outputs from byte 1000, start bit 0, as many bytes as the entry needs), so that
// the configuration check passes without warnings.
inline void placeEverything(TFEtherCATMaster& editor) {
  int inputByte = 0;
  int outputByte = 1000;
  for (int slave = 0; slave < static_cast<int>(editor.DevList.size()); ++slave) {
    editor.selectSlave(slave);
    setCell(*editor.EtherCAT_Devices, slave, DeviceGridModel::kNodeAddress,
            QString::number(slave + 1));
    for (QTableView* grid : {static_cast<QTableView*>(editor.ACG_EtherCATM_PD_Input),
                             static_cast<QTableView*>(editor.ACG_EtherCATM_PD_Output)}) {
      int& byte = grid == editor.ACG_EtherCATM_PD_Input ? inputByte : outputByte;
      for (int row = 0; row < grid->model()->rowCount(); ++row) {
        setCell(*grid, row, ProcessDataModel::kPosition, QString::number(byte));
        setCell(*grid, row, ProcessDataModel::kStartBit, QStringLiteral("0"));
        const int bits = cellText(*grid, row, ProcessDataModel::kLength).toInt();
        byte += std::max(1, (bits + 7) / 8);
      }
    }
  }
}

}  // namespace quillon::gui::test
