/*
 * Shows the exchange array as a resizable table fed by ExchangeArrayModel, with a summary label
 * and a legend label above it. FormShow rebuilds the model from DevList, or from an empty line
 * when DevList is null. It then marks the dialog as shown, writes the summary and scrolls to the
 * first datum that has a cell. Set_Lang refreshes the texts and the model, and rewrites the
 * summary only after a first FormShow. A click on a cell that carries a non-negative datum value
 * emits datumClicked with that value.
 */
#include "gui/ethercat/TFEtherCATMaster_ExchangeArray.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ethercat/ExchangeFindings.h"
#include "core/shell/AppState.h"
#include "gui/common/QtText.h"
#include "gui/ethercat/ExchangeArrayModel.h"

namespace quillon::gui {

namespace {
constexpr int kMsgSummary = 5537;
constexpr int kMsgLegend = 5540;
}  // namespace

TFEtherCATMaster_ExchangeArray::TFEtherCATMaster_ExchangeArray(AppState& state, Services& services,
                                                               QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_ExchangeArray"));
  // Clearing the fixed-size hint and adding a maximize button, together with the size grip, lets
  // the user enlarge the map.
  setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) |
                 Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);

  L_Summary = new QLabel(body());
  L_Summary->setObjectName(QStringLiteral("L_Summary"));
  L_Summary->setWordWrap(true);
  L_Legend = new QLabel(body());
  L_Legend->setObjectName(QStringLiteral("L_Legend"));
  L_Legend->setWordWrap(true);
  // The model is given the message store so its own texts can follow the language; Set_Lang calls
  // languageChanged on it.
  model_ = new ExchangeArrayModel(state_.messages, this);
  TV_Map = new QTableView(body());
  TV_Map->setObjectName(QStringLiteral("TV_Map"));
  TV_Map->setModel(model_);
  TV_Map->setItemDelegate(new ExchangeArrayDelegate(TV_Map));
  TV_Map->setSelectionMode(QAbstractItemView::SingleSelection);
  TV_Map->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TV_Map->setShowGrid(true);
  // Rows keep a fixed height of 20 pixels, while the columns stretch to share the width.
  TV_Map->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  TV_Map->verticalHeader()->setDefaultSectionSize(20);
  TV_Map->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(L_Summary);
  layout->addWidget(L_Legend);
  layout->addWidget(TV_Map, 1);

  Btn_Cancel->hide();
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(TV_Map, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // An invalid index yields an empty value that toInt turns into 0, so validity is checked as
    // well as the sign; only cells with a non-negative datum value emit.
    const int datum = index.data(ExchangeArrayModel::kDatumRole).toInt();
    if (index.isValid() && datum >= 0) emit datumClicked(datum);
  });
  resize(760, 620);
  Set_Lang();
}

void TFEtherCATMaster_ExchangeArray::Set_Lang() {
  setWindowTitle(toQ(state_.msg(kMsgExchangeArray)));
  L_SW_Desc->setText(toQ(state_.msg(kMsgExchangeArrayHint)));
  Btn_OK->setText(toQ(state_.msg(5315)));
  L_Legend->setText(toQ(state_.msg(kMsgLegend)));
  model_->languageChanged();
  // Before the first FormShow the model has not been rebuilt, so the summary is written only once
  // shown_ is set.
  if (shown_) showSummary();
}

void TFEtherCATMaster_ExchangeArray::FormShow() {
  // A null DevList builds an empty map from this static empty line rather than dereferencing null.
  static const std::vector<TESI_File> kNone;
  model_->rebuild(DevList ? *DevList : kNone);
  shown_ = true;
  showSummary();
  // Open on the first datum in the array.
  const auto& data = model_->model().data;
  // Datums are tried in order, and one without a cell (invalid index) is skipped. The loop stops
  // at the first hit, so the view stays where it is when no datum has a cell.
  for (std::size_t d = 0; d < data.size(); ++d) {
    const QModelIndex at = model_->indexOfDatum(static_cast<int>(d));
    if (!at.isValid()) continue;
    TV_Map->scrollTo(at, QAbstractItemView::PositionAtTop);
    break;
  }
}

void TFEtherCATMaster_ExchangeArray::showSummary() {
  const ExchangeSummary s = model_->model().summary();
  // The six counts fill the message's placeholders in this order: writerBytes, readerBytes,
  // freeBytes, conflicts, pastEnd, duplicateNodeAddresses.
  L_Summary->setText(toQ(formatMessage(state_.messages, kMsgSummary,
                                       {s.writerBytes, s.readerBytes, s.freeBytes, s.conflicts,
                                        s.pastEnd, s.duplicateNodeAddresses})));
}

}  // namespace quillon::gui
