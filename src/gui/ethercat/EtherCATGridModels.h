#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QTableView>

#include "core/esi/EsiFile.h"
#include "core/ethercat/EditorGrids.h"
#include "gui/common/GridHelpers.h"

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// Check-box cells of the editor's grids hold "Y" or "N" (their EditRole); the view draws them
// as check boxes through CheckStateRole.
QString checkText(bool checked);
bool isCheckText(const QVariant& value);

// A grid whose open cell editor can be committed on demand, so that a value still being typed
// reaches the model when a button acts (the button takes the click before the editor loses
// its focus).
class EditGrid : public QTableView {
  Q_OBJECT

 public:
  explicit EditGrid(QWidget* parent = nullptr);
  // Commits and closes the editor of the current cell, if one is open.
  void commitOpenEditor();
  // True while a cell editor is open.
  bool isEditing() const { return state() == QAbstractItemView::EditingState; }
};

// Column headers and header hints shared by the editor's models: header k is message
// `firstHeader` + k; the hint of column c (1 or more) is entry c-1 of `hints`.
class HintedTableModel : public QAbstractTableModel {
 public:
  HintedTableModel(const AppState& state, int firstHeader, int columns,
                   const std::vector<std::string>& hints, QObject* parent);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Headers and hints follow the language in use.
  void languageChanged();
  // Rebuilds the whole grid from the model it shows.
  void refresh();

 protected:
  const AppState& state_;

 private:
  int firstHeader_;
  int columns_;
  const std::vector<std::string>& hints_;
};

// The device grid `EtherCAT_Devices`: one row per slave of the list, or one empty row.
class DeviceGridModel final : public HintedTableModel {
 public:
  enum Column {
    kNumber,
    kEnable,
    kDeviceName,
    kVendorName,
    kProductCode,
    kRevision,
    kNodeAddress,
    kMnemonic,
    kColumns
  };

  DeviceGridModel(const AppState& state, std::vector<TESI_File>& devList,
                  const std::vector<std::string>& hints, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  TESI_File* slaveAt(int row) const;
  std::vector<TESI_File>& devList_;
};

// A process data grid (`ACG_EtherCATM_PD_Input` or `ACG_EtherCATM_PD_Output`) over one slave:
// one row per entry, fixed objects first, then slot objects. For reading at a glance (nothing
// stored changes): names without the device's name (the full name is the tooltip), "Slot"
// as "slot.instance: module name", an "Index:Sub" column (kIndexSub, shown after the name),
// padding entries muted.
class ProcessDataModel final : public HintedTableModel {
 public:
  enum Column {
    kNumber,
    kSlot,
    kName,
    kType,
    kLength,
    kPosition,
    kStartBit,
    kMnemonic,
    kIndexSub,
    kColumns
  };

  ProcessDataModel(const AppState& state, bool input, std::vector<TESI_File>& devList,
                   const std::vector<std::string>& hints, QObject* parent);

  // Shows slave `slave` of the list (none for -1).
  void showSlave(int slave);
  int slave() const { return slave_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The texts a filter looks in: name (short and full), slot, index:sub-index, type, mnemonic.
  std::vector<std::string> filterTexts(int row) const;

 private:
  TESI_File* current() const;
  bool input_;
  std::vector<TESI_File>& devList_;
  int slave_ = -1;
  std::vector<ProcessDataRow> rows_;
};

// The CoE grid `ACG_EtherCATM_COE_Object` over one slave: one row per CoE object, or one row
// with empty cells and "N" in the check box columns.
class CoeObjectModel final : public HintedTableModel {
 public:
  enum Column {
    kNumber,
    kEnable,
    kIndex,
    kSubIndex,
    kName,
    kBitLength,
    kAccess,
    kPositionRead,
    kBitAddressRead,
    kTimeRead,
    kPositionWrite,
    kBitAddressWrite,
    kOnChangeWrite,
    kOnCMDWrite,
    kOnTimerWrite,
    kTimeWrite,
    kMnemonic,
    kColumns
  };

  CoeObjectModel(const AppState& state, std::vector<TESI_File>& devList,
                 const std::vector<std::string>& hints, QObject* parent);

  void showSlave(int slave);
  int slave() const { return slave_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Whether row `row` matches `filter` (index in any form, "index:sub", name).
  bool rowMatches(int row, const std::string& filter) const;

 private:
  TESI_File* current() const;
  std::vector<TESI_File>& devList_;
  int slave_ = -1;
};

// Sets up a grid of the editor: one line per row, fixed row heights (so a list of many
// thousand rows scrolls without measuring them), interactive column widths, a tooltip on
// every clipped cell and a clearly drawn focused cell.
void setUpEditorGrid(QTableView& grid, const AppState& state);

// A read-only editor grid over `model` whose rows are chosen whole, one at a time (the lists of
// the PDO mapping and slot dialogs).
QTableView* rowSelectionGrid(QWidget* parent, const char* name, QAbstractItemModel* model,
                             const AppState& state);

}  // namespace quillon::gui
