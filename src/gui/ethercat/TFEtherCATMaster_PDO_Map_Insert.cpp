/*
 * Lists candidate PDO map variables in a text grid behind a filter proxy, with a filter line and a
 * count label. Fill turns each candidate into a row of name, index, sub-index, bit size and data
 * type, clears the filter and leaves nothing selected. After the dialog closes, SelectedEntry maps
 * the selected view row back through the proxy to the candidate's position. OK, or a double click
 * on a data row, accepts.
 */
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "core/text/ListFilter.h"
#include "gui/common/FilterProxy.h"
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
  proxy_ = new FilterProxy(
      [this](int row, const std::string& filter) {
        // A row that isDataRow rejects is never shown, whatever the filter.
        if (!model_->isDataRow(row)) return false;
        const std::vector<std::string> texts = rowTexts(*model_, row);
        // Name, data type, any part; the index in any of its forms.
        return anyTextMatchesFilter(texts, filter) || hexNumberMatchesFilter(texts[1], filter);
      },
      this);
  proxy_->setSourceModel(model_);
  E_Filter = new QLineEdit(body());
  E_Filter->setObjectName(QStringLiteral("E_Filter"));
  L_Filter_Count = new QLabel(body());
  L_Filter_Count->setObjectName(QStringLiteral("L_Filter_Count"));
  ACG_PDO_Insert = new QTableView(body());
  ACG_PDO_Insert->setObjectName(QStringLiteral("ACG_PDO_Insert"));
  ACG_PDO_Insert->setModel(proxy_);
  ACG_PDO_Insert->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG_PDO_Insert->setSelectionMode(QAbstractItemView::SingleSelection);
  ACG_PDO_Insert->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUpEditorGrid(*ACG_PDO_Insert, state);
  ACG_PDO_Insert->horizontalHeader()->setStretchLastSection(true);
  // FilterBox ties the line edit to the proxy and the grid and writes the counts into
  // L_Filter_Count; Set_Lang and Fill call its languageChanged and clear.
  filterBox_ = new FilterBox(*E_Filter, *ACG_PDO_Insert, *proxy_, L_Filter_Count, state);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  auto* filterRow = new QHBoxLayout();
  filterRow->addWidget(E_Filter, 1);
  filterRow->addWidget(L_Filter_Count);
  layout->addLayout(filterRow);
  layout->addWidget(ACG_PDO_Insert, 1);

  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  // A double click on an object takes it.
  connect(ACG_PDO_Insert, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The view row is mapped through the proxy first, since filtering moves view rows away from
    // model rows.
    if (model_->isDataRow(proxy_->sourceRow(index.row()))) accept();
  });
  setDefaultClientSize(kClientWidth, 480);
  // Set_Lang has to come after filterBox_ is built, because it calls filterBox_->languageChanged.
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
  // Messages 5806 to 5810 give the five column headers, one for each cell Fill writes.
  for (int m = 5806; m <= 5810; ++m)
    headers << toQ(state_.msg(m));
  model_->setHeaders(headers);
  filterBox_->languageChanged();
}

void TFEtherCATMaster_PDO_Map_Insert::Fill(const std::vector<const TPDOMapVar*>& candidates) {
  std::vector<QStringList> rows;
  rows.reserve(candidates.size());
  for (const TPDOMapVar* item : candidates) {
    // Each row holds five cells in header order; the index sits at position 1, where the filter's
    // hex test reads it.
    rows.push_back({toQ(item->Name), toQ(item->Index_), toQ(item->SubIndex), toQ(item->BitSize),
                    toQ(item->DataType)});
  }
  // Clearing the filter before the rows go in means a new list always opens unfiltered.
  filterBox_->clear();
  model_->setRows(std::move(rows));
  ACG_PDO_Insert->scrollToTop();
  ACG_PDO_Insert->clearSelection();
  // With no selection and no current index, SelectedEntry returns -1 until the user picks a row.
  ACG_PDO_Insert->setCurrentIndex({});
}

int TFEtherCATMaster_PDO_Map_Insert::SelectedEntry() const {
  const QModelIndexList selected = ACG_PDO_Insert->selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  // Only the first selected row counts. If filtered view row 0 is model row 3, the result is 3,
  // which is the candidate's position in Fill's list.
  const int row = proxy_->sourceRow(selected.first().row());
  return model_->isDataRow(row) ? row : -1;
}

}  // namespace quillon::gui
