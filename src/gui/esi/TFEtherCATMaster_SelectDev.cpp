#include "gui/esi/TFEtherCATMaster_SelectDev.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/shell/AppState.h"
#include "gui/common/GridHelpers.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

namespace {

constexpr int kColumns = 4;
constexpr int kFirstHeaderMessage = 5506;  // Device Name, Vendor Name, Product Code, Revision

}  // namespace

// The read-only grid of the devices of one file.
class DeviceChoiceModel final : public QAbstractTableModel {
 public:
  DeviceChoiceModel(const AppState& state, QObject* parent)
      : QAbstractTableModel(parent), state_(state) {}

  void setRows(std::vector<TDeviceChoiceRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  void languageChanged() { emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1); }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TDeviceChoiceRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
      case 0:
        return toQ(row.DeviceName);
      case 1:
        return toQ(row.VendorName);
      case 2:
        return toQ(row.ProductCode);
      case 3:
        return toQ(row.RevisionNo);
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumns) {
      return toQ(state_.msg(kFirstHeaderMessage + section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  const AppState& state_;
  std::vector<TDeviceChoiceRow> rows_;
};

TFEtherCATMaster_SelectDev::TFEtherCATMaster_SelectDev(AppState& state, Services& services,
                                                       QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_SelectDev"));
  model_ = new DeviceChoiceModel(state, this);
  ACG = new QTableView(body());
  ACG->setObjectName(QStringLiteral("ACG"));
  ACG->setModel(model_);
  ACG->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG->setSelectionMode(QAbstractItemView::SingleSelection);
  ACG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ACG->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ACG->horizontalHeader()->setStretchLastSection(true);
  ACG->verticalHeader()->setVisible(false);
  ACG->setColumnWidth(0, 420);
  ACG->setColumnWidth(1, 260);
  ACG->setColumnWidth(2, 140);
  installGridConveniences(*ACG, state);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(ACG);

  connect(Btn_OK, &QPushButton::clicked, this, &TFEtherCATMaster_SelectDev::Btn_OKClick);
  setFixedClientSize(kClientWidth, kClientHeight);
  Set_Lang();
}

void TFEtherCATMaster_SelectDev::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5500)));
  L_SW_Desc->setText(toQ(state_.msg(5501)));
  Btn_OK->setText(toQ(state_.msg(5502)));
  Btn_OK->setToolTip(toQ(state_.msg(5503)));
  Btn_Cancel->setText(toQ(state_.msg(5504)));
  Btn_Cancel->setToolTip(toQ(state_.msg(5505)));
  model_->languageChanged();
}

void TFEtherCATMaster_SelectDev::Fill(const std::vector<TDeviceChoiceRow>& rows) {
  model_->setRows(rows);
  ACG->clearSelection();
  ACG->setCurrentIndex({});
}

int TFEtherCATMaster_SelectDev::SelectedDevice() const {
  const QModelIndexList selected = ACG->selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  const int row = selected.first().row();
  return row >= 0 && row < model_->rowCount() ? row : -1;
}

int TFEtherCATMaster_SelectDev::ChooseDevice(const std::vector<TDeviceChoiceRow>& rows) {
  Fill(rows);
  if (showModal() != QDialog::Accepted) return -1;
  return SelectedDevice();
}

void TFEtherCATMaster_SelectDev::Btn_OKClick() {
  if (SelectedDevice() >= 0) accept();
}

}  // namespace quillon::gui
