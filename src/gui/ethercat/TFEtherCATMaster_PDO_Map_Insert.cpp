#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "gui/common/QtText.h"
#include "gui/ethercat/EtherCATGridModels.h"
#include "gui/ethercat/TextGridModel.h"

namespace quillon::gui {

TFEtherCATMaster_PDO_Map_Insert::TFEtherCATMaster_PDO_Map_Insert(AppState& state,
                                                                 Services& services,
                                                                 QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_PDO_Map_Insert"));
  model_ = new TextGridModel(this);
  ACG_PDO_Insert = new QTableView(body());
  ACG_PDO_Insert->setObjectName(QStringLiteral("ACG_PDO_Insert"));
  ACG_PDO_Insert->setModel(model_);
  ACG_PDO_Insert->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG_PDO_Insert->setSelectionMode(QAbstractItemView::SingleSelection);
  ACG_PDO_Insert->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUpEditorGrid(*ACG_PDO_Insert, state);
  ACG_PDO_Insert->horizontalHeader()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(ACG_PDO_Insert);

  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  // A double click on an object takes it.
  connect(ACG_PDO_Insert, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (model_->isDataRow(index.row())) accept();
  });
  setFixedClientSize(kClientWidth, kClientHeight);
  Set_Lang();
  model_->setRows({});
  ACG_PDO_Insert->setColumnWidth(0, 250);
  ACG_PDO_Insert->setColumnWidth(1, 80);
  ACG_PDO_Insert->setColumnWidth(2, 80);
  ACG_PDO_Insert->setColumnWidth(3, 70);
}

void TFEtherCATMaster_PDO_Map_Insert::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5800)));
  L_SW_Desc->setText(toQ(state_.msg(5801)));
  Btn_OK->setText(toQ(state_.msg(5802)));
  Btn_OK->setToolTip(toQ(state_.msg(5803)));
  Btn_Cancel->setText(toQ(state_.msg(5804)));
  Btn_Cancel->setToolTip(toQ(state_.msg(5805)));
  QStringList headers;
  for (int m = 5806; m <= 5810; ++m)
    headers << toQ(state_.msg(m));
  model_->setHeaders(headers);
}

void TFEtherCATMaster_PDO_Map_Insert::Fill(const std::vector<const TPDOMapVar*>& candidates) {
  std::vector<QStringList> rows;
  rows.reserve(candidates.size());
  for (const TPDOMapVar* item : candidates) {
    rows.push_back({toQ(item->Name), toQ(item->Index_), toQ(item->SubIndex), toQ(item->BitSize),
                    toQ(item->DataType)});
  }
  model_->setRows(std::move(rows));
  ACG_PDO_Insert->clearSelection();
  ACG_PDO_Insert->setCurrentIndex({});
}

int TFEtherCATMaster_PDO_Map_Insert::SelectedEntry() const {
  const QModelIndexList selected = ACG_PDO_Insert->selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  const int row = selected.first().row();
  return model_->isDataRow(row) ? row : -1;
}

}  // namespace quillon::gui
