/*
 * Edits the PDO map of the slave working copy in Device using two grids. The left grid lists the
 * PDOs with a check column, and the right grid shows the entries of the PDO last clicked or made
 * current. The core functions (pdoMapRows, Show_Data_PDO, ACG_PDO_MapCheckBoxChange, Insert_PDO,
 * Remove_PDO) make each change, and the methods here redraw the grids from the working copy
 * afterwards. Add and Remove act on the current PDO and are enabled only when pdoEditable accepts
 * it. Adding needs the dialog given to setInsertDialog, and each method returns early while Device
 * is null.
 */
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ethercat/PdoMapping.h"
#include "core/shell/AppState.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/ethercat/EtherCATGridModels.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"
#include "gui/ethercat/TextGridModel.h"

namespace quillon::gui {

namespace {

constexpr int kMsgPdoIndexHeader = 5475;

}  // namespace

TFEtherCATMaster_PDO_Mapping::TFEtherCATMaster_PDO_Mapping(AppState& state, Services& services,
                                                           QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_PDO_Mapping"));
  pdoModel_ = new TextGridModel(this);
  // Each toggle in column 0 goes to ACG_PDO_MapCheckBoxChange with the row and the new state,
  // where the core rules decide and the row is redrawn.
  pdoModel_->setCheckColumn(
      0, [this](int row, bool checked) { ACG_PDO_MapCheckBoxChange(row, checked); });
  contentModel_ = new TextGridModel(this);
  ACG_PDO_Map = rowSelectionGrid(body(), "ACG_PDO_Map", pdoModel_, state);
  ACG_Desc_PDO = rowSelectionGrid(body(), "ACG_Desc_PDO", contentModel_, state);
  Btn_AddPDO = new QPushButton(body());
  Btn_AddPDO->setObjectName(QStringLiteral("Btn_AddPDO"));
  Btn_DeletePDO = new QPushButton(body());
  Btn_DeletePDO->setObjectName(QStringLiteral("Btn_DeletePDO"));
  // With auto-default off, these buttons do not become the default button when focused, so Enter
  // keeps going to the dialog's own default.
  for (QPushButton* b : {Btn_AddPDO, Btn_DeletePDO})
    b->setAutoDefault(false);

  auto* layout = new QHBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(ACG_PDO_Map, 1);
  auto* right = new QVBoxLayout();
  right->addWidget(ACG_Desc_PDO, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(Btn_AddPDO);
  buttons->addWidget(Btn_DeletePDO);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  // The content grid follows the PDO row clicked (or reached with the keyboard).
  connect(ACG_PDO_Map, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (pdoModel_->isDataRow(index.row())) Show_Data_PDO(index.row());
  });
  // Keyboard moves change the current row without a click, so both signals lead to Show_Data_PDO.
  connect(ACG_PDO_Map->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (pdoModel_->isDataRow(current.row())) Show_Data_PDO(current.row());
          });
  connect(Btn_AddPDO, &QPushButton::clicked, this, &TFEtherCATMaster_PDO_Mapping::Insert_PDO);
  connect(Btn_DeletePDO, &QPushButton::clicked, this, &TFEtherCATMaster_PDO_Mapping::Remove_PDO);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

  setDefaultClientSize(kClientWidth, 520);
  Set_Lang();
  pdoModel_->setRows({});
  contentModel_->setRows({});
  ACG_PDO_Map->setColumnWidth(0, 70);
  ACG_PDO_Map->setColumnWidth(1, 220);
  ACG_PDO_Map->setColumnWidth(2, 60);
  ACG_Desc_PDO->setColumnWidth(0, 170);
  ACG_Desc_PDO->setColumnWidth(1, 65);
  ACG_Desc_PDO->setColumnWidth(2, 65);
  ACG_Desc_PDO->setColumnWidth(3, 55);
  // Both buttons start disabled; only Show_Data_PDO turns them on, and only for an editable PDO.
  Btn_AddPDO->setEnabled(false);
  Btn_DeletePDO->setEnabled(false);
}

void TFEtherCATMaster_PDO_Mapping::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5700)));
  L_SW_Desc->setText(toQ(state_.msg(5701)));
  Btn_OK->setText(toQ(state_.msg(5702)));
  Btn_OK->setToolTip(toQ(state_.msg(5703)));
  Btn_Cancel->setText(toQ(state_.msg(5704)));
  Btn_Cancel->setToolTip(toQ(state_.msg(5705)));
  Btn_AddPDO->setText(toQ(state_.msg(5706)));
  Btn_AddPDO->setToolTip(toQ(state_.msg(5707)));
  Btn_DeletePDO->setText(toQ(state_.msg(5708)));
  Btn_DeletePDO->setToolTip(toQ(state_.msg(5709)));
  QStringList pdoHeaders;
  for (int m = 5710; m <= 5713; ++m)
    pdoHeaders << toQ(state_.msg(m));
  // Several PDOs can share a name ("Inputs"): their index tells them apart.
  pdoHeaders << toQ(state_.msg(kMsgPdoIndexHeader));
  pdoModel_->setHeaders(pdoHeaders);
  QStringList contentHeaders;
  // Messages 5718 to 5722 give the five content headers, matching the five cells Show_Data_PDO
  // writes per entry.
  for (int m = 5718; m <= 5722; ++m)
    contentHeaders << toQ(state_.msg(m));
  contentModel_->setHeaders(contentHeaders);
}

void TFEtherCATMaster_PDO_Mapping::FormShow() {
  std::vector<QStringList> rows;
  if (Device) {
    // Rows are added in pdoMapRows order, so a grid row number is the PDO number passed to every
    // later core call.
    for (const PdoMapRow& row : pdoMapRows(*Device)) {
      // Insert_PDO reads this check cell back, so its text decides whether the PDO takes new
      // entries.
      rows.push_back({checkText(row.Selected), toQ(row.Name),
                      row.Input ? QStringLiteral("Input") : QStringLiteral("Output"),
                      row.Editable ? QStringLiteral("True") : QStringLiteral("False"),
                      toQ(row.Index)});
    }
  }
  pdoModel_->setRows(std::move(rows));
  ACG_PDO_Map->clearSelection();
  // With no current row after a refill, Add and Remove stay off until a PDO is chosen.
  ACG_PDO_Map->setCurrentIndex({});
  contentModel_->setRows({});
  Btn_AddPDO->setEnabled(false);
  Btn_DeletePDO->setEnabled(false);
}

void TFEtherCATMaster_PDO_Mapping::fillPdoRow(int row) {
  if (!Device) return;
  // The whole row list is rebuilt to reach one row; a row out of range leaves the grid unchanged.
  const std::vector<PdoMapRow> rows = pdoMapRows(*Device);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  const PdoMapRow& pdo = rows[static_cast<std::size_t>(row)];
  pdoModel_->setRow(row, {checkText(pdo.Selected), toQ(pdo.Name),
                          pdo.Input ? QStringLiteral("Input") : QStringLiteral("Output"),
                          pdo.Editable ? QStringLiteral("True") : QStringLiteral("False")});
}

int TFEtherCATMaster_PDO_Mapping::selectedPdo() const {
  // Any row the model does not count as data, including -1 when there is no current index, gives
  // -1.
  const int row = ACG_PDO_Map->currentIndex().row();
  return pdoModel_->isDataRow(row) ? row : -1;
}

void TFEtherCATMaster_PDO_Mapping::Show_Data_PDO(int number) {
  // The grid and buttons are cleared first, so a null Device leaves them empty and disabled.
  contentModel_->setRows({});
  Btn_AddPDO->setEnabled(false);
  Btn_DeletePDO->setEnabled(false);
  if (!Device) return;
  std::vector<QStringList> rows;
  for (const PdoContentRow& row : quillon::Show_Data_PDO(*Device, number)) {
    rows.push_back(
        {toQ(row.Name), toQ(row.Index), toQ(row.SubIndex), toQ(row.BitLen), toQ(row.DataType)});
  }
  contentModel_->setRows(std::move(rows));
  // Both buttons follow pdoEditable, so a fixed PDO can be neither extended nor shortened here.
  const bool editable = pdoEditable(*Device, number);
  Btn_AddPDO->setEnabled(editable);
  Btn_DeletePDO->setEnabled(editable);
}

void TFEtherCATMaster_PDO_Mapping::ACG_PDO_MapCheckBoxChange(int row, bool checked) {
  if (!Device) return;
  // A result of 0 means the change was taken; any other value is the number of the message to
  // show.
  const int refused = quillon::ACG_PDO_MapCheckBoxChange(*Device, row, checked);
  // The row shows the working copy again: a refused selection leaves the box cleared.
  fillPdoRow(row);
  // The row is redrawn before the prompt, so the box already shows the refused state while the
  // error is up.
  if (refused != 0) services_.prompts.error(this, toQ(state_.msg(refused)));
  // A click on the box is a click on its row.
  ACG_PDO_Map->setCurrentIndex(pdoModel_->index(row, 0));
  // Show_Data_PDO is called directly because setCurrentIndex emits currentRowChanged only when the
  // row actually changes.
  Show_Data_PDO(row);
}

void TFEtherCATMaster_PDO_Mapping::Insert_PDO() {
  const int number = selectedPdo();
  if (!Device || number < 0) return;
  // Only a PDO whose "Selected" cell reads Y takes new entries.
  if (pdoModel_->index(number, 0).data(Qt::EditRole).toString().toUpper() != QStringLiteral("Y"))
    return;
  const std::vector<const TPDOMapVar*> candidates = Insert_PDO_Candidates(*Device, number);
  // With nothing to offer, or no insert dialog set, nothing opens and the content grid is not
  // redrawn.
  if (candidates.empty() || !insert_) return;
  insert_->Fill(candidates);
  if (insert_->showModal() == QDialog::Accepted) {
    const int chosen = insert_->SelectedEntry();
    // chosen is the candidate position from SelectedEntry. The bounds check also turns away -1,
    // which means nothing was selected.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < candidates.size())
      quillon::Insert_PDO(*Device, number, candidates[static_cast<std::size_t>(chosen)]);
  }
  // The content is redrawn whether the user accepted or cancelled, so it always matches the
  // working copy.
  Show_Data_PDO(number);
}

void TFEtherCATMaster_PDO_Mapping::Remove_PDO() {
  const int number = selectedPdo();
  const QModelIndexList rows = ACG_Desc_PDO->selectionModel()->selectedRows();
  // Only the first selected content row is used, and its row number is passed as the entry's
  // position within PDO number.
  if (!Device || number < 0 || rows.isEmpty() || !contentModel_->isDataRow(rows.first().row()))
    return;
  quillon::Remove_PDO(*Device, number, rows.first().row());
  Show_Data_PDO(number);
}

}  // namespace quillon::gui
