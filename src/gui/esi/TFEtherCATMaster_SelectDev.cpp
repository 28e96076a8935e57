/*
 * Builds the device-selection dialog. A read-only four-column model of device rows sits behind a
 * filter proxy, whose predicate calls deviceMatchesFilter with the source row's name, product code
 * and revision. A single-selection grid shows the proxy, and a FilterBox drives the proxy from the
 * text field and count label. ChooseDevice fills the model, runs the dialog modally and maps the
 * selected proxy row back to a source row, which is the device's position in the list it was
 * given. OK is enabled only while the selection maps to a valid source row. Selection changes,
 * proxy resets and filtering all recompute that state.
 */
#include "gui/esi/TFEtherCATMaster_SelectDev.h"

#include <QAbstractTableModel>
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
#include "gui/common/GridHelpers.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"

namespace quillon::gui {

namespace {

constexpr int kColumns = 4;
// Header texts are consecutive messages starting here, one per column. Section 2, for instance,
// reads message kFirstHeaderMessage + 2.
constexpr int kFirstHeaderMessage = 5506;  // Device Name, Vendor Name, Product Code, Revision

}  // namespace

// The read-only grid of the devices of one file.
class DeviceChoiceModel final : public QAbstractTableModel {
 public:
  DeviceChoiceModel(const AppState& state, QObject* parent)
      : QAbstractTableModel(parent), state_(state) {}

  // The rows are taken by value and moved in. The reset tells the proxy and the grid that every
  // row changed.
  void setRows(std::vector<TDeviceChoiceRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  // Headers are read from the current language on each request, so this signal makes views fetch
  // them again.
  void languageChanged() { emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1); }
  // at() throws for a row outside the list, so callers pass source rows, not proxy rows.
  const TDeviceChoiceRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  // Display and tooltip give the same text for each cell.
  QVariant data(const QModelIndex& index, int role) const override {
    // A name cut off by its column shows whole in the tooltip.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()) return {};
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
  // saveWindowState and restoreWindowState key a window's layout on its object name and store
  // nothing without one.
  setObjectName(QStringLiteral("FEtherCATMaster_SelectDev"));
  model_ = new DeviceChoiceModel(state, this);
  // The predicate receives a row of the source model, which is why it reads model_ rather than the
  // proxy.
  proxy_ = new FilterProxy(
      [this](int r, const std::string& filter) {
        const TDeviceChoiceRow& row = model_->row(r);
        return deviceMatchesFilter(row.DeviceName, row.ProductCode, row.RevisionNo, filter);
      },
      this);
  proxy_->setSourceModel(model_);
  E_Filter = new QLineEdit(body());
  E_Filter->setObjectName(QStringLiteral("E_Filter"));
  L_Filter_Count = new QLabel(body());
  L_Filter_Count->setObjectName(QStringLiteral("L_Filter_Count"));
  ACG = new QTableView(body());
  // Naming the grid lets the window-state functions store and restore its column widths.
  ACG->setObjectName(QStringLiteral("ACG"));
  ACG->setModel(proxy_);
  ACG->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG->setSelectionMode(QAbstractItemView::SingleSelection);
  ACG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ACG->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ACG->horizontalHeader()->setStretchLastSection(true);
  ACG->verticalHeader()->setVisible(false);
  // One line per device, so that many devices fit in view.
  ACG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed height of one text line plus six pixels per row.
  ACG->verticalHeader()->setDefaultSectionSize(ACG->fontMetrics().height() + 6);
  // Starting widths for the first three columns; the last column stretches to fill the rest.
  ACG->setColumnWidth(0, 420);
  ACG->setColumnWidth(1, 260);
  ACG->setColumnWidth(2, 140);
  // Tab moves focus out of the grid instead of from cell to cell.
  ACG->setTabKeyNavigation(false);
  ACG->setWordWrap(false);
  installGridConveniences(*ACG, state);
  // The filter box is created after the proxy, grid and label it works on.
  filterBox_ = new FilterBox(*E_Filter, *ACG, *proxy_, L_Filter_Count, state);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 4, 8, 4);
  auto* filterRow = new QHBoxLayout();
  filterRow->addWidget(E_Filter, 1);
  filterRow->addWidget(L_Filter_Count);
  layout->addLayout(filterRow);
  layout->addWidget(ACG, 1);

  connect(Btn_OK, &QPushButton::clicked, this, &TFEtherCATMaster_SelectDev::Btn_OKClick);
  // The index comes from the proxy, and selecting its row lets SelectedDevice map it back to the
  // source.
  connect(ACG, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The row double-clicked is the one chosen.
    if (!index.isValid()) return;
    ACG->selectRow(index.row());
    Btn_OKClick();
  });
  connect(ACG->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TFEtherCATMaster_SelectDev::updateOk);
  // A reset of the rows can drop the selection, so OK is re-checked.
  connect(proxy_, &QAbstractItemModel::modelReset, this, &TFEtherCATMaster_SelectDev::updateOk);
  connect(filterBox_, &FilterBox::filtered, this, [this] {
    // The first matching row is chosen when the one chosen before is filtered out.
    if (ACG->selectionModel()->selectedRows().isEmpty() && proxy_->rowCount() > 0)
      ACG->selectRow(0);
    updateOk();
  });
  setDefaultClientSize(kClientWidth, 520);
  // Set_Lang runs last because it calls model_ and filterBox_, which must exist by now.
  Set_Lang();
}

void TFEtherCATMaster_SelectDev::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5500)));
  L_SW_Desc->setText(toQ(state_.msg(5501)));
  Btn_OK->setText(toQ(state_.msg(5502)));
  Btn_OK->setToolTip(toQ(state_.msg(5503)));
  Btn_Cancel->setText(toQ(state_.msg(5504)));
  Btn_Cancel->setToolTip(toQ(state_.msg(5505)));
  // Makes the grid read the column titles again in the new language.
  model_->languageChanged();
  filterBox_->languageChanged();
  ACG->setAccessibleName(toQ(state_.msg(5501)));
}

void TFEtherCATMaster_SelectDev::Fill(const std::vector<TDeviceChoiceRow>& rows) {
  // The filter is cleared first, so the new list is not narrowed by text typed for an earlier
  // file.
  filterBox_->clear();
  model_->setRows(rows);
  // Every opening starts at the top: the list of a file chosen before never shows through.
  ACG->clearSelection();
  ACG->setCurrentIndex({});
  ACG->scrollToTop();
  // An empty list leaves nothing selected, and OK stays disabled.
  if (proxy_->rowCount() > 0) ACG->selectRow(0);
  E_Filter->setFocus();
  updateOk();
}

int TFEtherCATMaster_SelectDev::SelectedDevice() const {
  const QModelIndexList selected = ACG->selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  // sourceRow maps the proxy row to the model row. A result outside the model's rows gives -1.
  const int row = proxy_->sourceRow(selected.first().row());
  return row >= 0 && row < model_->rowCount() ? row : -1;
}

void TFEtherCATMaster_SelectDev::updateOk() {
  Btn_OK->setEnabled(SelectedDevice() >= 0);
}

int TFEtherCATMaster_SelectDev::ChooseDevice(const std::vector<TDeviceChoiceRow>& rows) {
  Fill(rows);
  // Any result other than Accepted, including a cancel, gives -1.
  if (showModal() != QDialog::Accepted) return -1;
  return SelectedDevice();
}

void TFEtherCATMaster_SelectDev::Btn_OKClick() {
  // The double-click handler calls this directly, so it checks the selection itself rather than
  // relying on OK being enabled.
  if (SelectedDevice() >= 0) accept();
}

}  // namespace quillon::gui
