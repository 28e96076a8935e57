/*
 * Edits a copy of a slave's slot list, CS_List. The left grid has one row per module instance
 * across all slots. The right grid, behind a filter, lists the modules the current instance's slot
 * may take, held in ModulesListForSlot. FormShow copies the slots from ESIFile and fills the
 * grids, and each change of the current instance refreshes the module list. Select and Clear
 * change CS_List through the core functions and redraw only that row, and OK accepts only when
 * Check_Conf reports no failure.
 */
#include "gui/ethercat/TFEtherCATMaster_Slots.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/SlotEditor.h"
#include "core/shell/AppState.h"
#include "core/text/ListFilter.h"
#include "gui/common/FilterProxy.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/ethercat/EtherCATGridModels.h"
#include "gui/ethercat/TextGridModel.h"

namespace quillon::gui {

namespace {

// These four cells match the slot grid's headers and serve both the full fill and the redraw of a
// single row.
QStringList instanceTexts(const TModuleForSlot& instance) {
  return {toQ(instance.ModuleName), toQ(instance.Name), toQ(instance.ModuleIdent),
          toQ(instance.ModuleClass)};
}

}  // namespace

TFEtherCATMaster_Slots::TFEtherCATMaster_Slots(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster_Slots"));
  slotModel_ = new TextGridModel(this);
  moduleModel_ = new TextGridModel(this);
  LTitle_Slots = new QLabel(body());
  LTitle_Slots->setObjectName(QStringLiteral("LTitle_Slots"));
  LTitle_Modules = new QLabel(body());
  LTitle_Modules->setObjectName(QStringLiteral("LTitle_Modules"));
  ACG_Slots = rowSelectionGrid(body(), "ACG_Slots", slotModel_, state);
  moduleProxy_ = new FilterProxy(
      [this](int row, const std::string& filter) {
        // Only data rows pass, and a row stays when any of its cells matches the filter.
        return moduleModel_->isDataRow(row) &&
               anyTextMatchesFilter(rowTexts(*moduleModel_, row), filter);
      },
      this);
  moduleProxy_->setSourceModel(moduleModel_);
  ACG_Modules = rowSelectionGrid(body(), "ACG_Modules", moduleProxy_, state);
  E_Filter_Modules = new QLineEdit(body());
  E_Filter_Modules->setObjectName(QStringLiteral("E_Filter_Modules"));
  L_Filter_Modules_Count = new QLabel(body());
  L_Filter_Modules_Count->setObjectName(QStringLiteral("L_Filter_Modules_Count"));
  moduleFilter_ =
      new FilterBox(*E_Filter_Modules, *ACG_Modules, *moduleProxy_, L_Filter_Modules_Count, state);
  // The titles name their grids for screen readers.
  LTitle_Slots->setBuddy(ACG_Slots);
  LTitle_Modules->setBuddy(ACG_Modules);
  Btn_SelectModule = new QPushButton(body());
  Btn_SelectModule->setObjectName(QStringLiteral("Btn_SelectModule"));
  Btn_ClestSlot = new QPushButton(body());
  Btn_ClestSlot->setObjectName(QStringLiteral("Btn_ClestSlot"));
  // With auto-default off, these buttons do not become the default button when focused, so Enter
  // keeps going to the dialog's own default.
  for (QPushButton* b : {Btn_SelectModule, Btn_ClestSlot})
    b->setAutoDefault(false);

  auto* layout = new QGridLayout(body());
  layout->setContentsMargins(8, 2, 8, 4);
  layout->setVerticalSpacing(2);
  layout->addWidget(LTitle_Slots, 0, 0);
  layout->addWidget(LTitle_Modules, 0, 2);
  layout->addWidget(ACG_Slots, 1, 0);
  auto* buttons = new QVBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(Btn_SelectModule);
  buttons->addWidget(Btn_ClestSlot);
  buttons->addStretch(1);
  layout->addLayout(buttons, 1, 1);
  auto* modules = new QVBoxLayout();
  auto* filterRow = new QHBoxLayout();
  filterRow->addWidget(E_Filter_Modules, 1);
  filterRow->addWidget(L_Filter_Modules_Count);
  modules->addLayout(filterRow);
  modules->addWidget(ACG_Modules, 1);
  layout->addLayout(modules, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(2, 1);

  // Both the current-row change and a click refresh the modules, so a click on the row that is
  // already current still updates the list.
  connect(ACG_Slots->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Update_Module_List(); });
  connect(ACG_Slots, &QTableView::clicked, this, [this] { Update_Module_List(); });
  connect(Btn_SelectModule, &QPushButton::clicked, this,
          &TFEtherCATMaster_Slots::Btn_SelectModuleClick);
  connect(Btn_ClestSlot, &QPushButton::clicked, this, &TFEtherCATMaster_Slots::Btn_ClestSlotClick);
  connect(Btn_OK, &QPushButton::clicked, this, &TFEtherCATMaster_Slots::Btn_OKClick);

  setDefaultClientSize(kClientWidth, 520);
  Set_Lang();
  ACG_Slots->setColumnWidth(0, 100);
  ACG_Slots->setColumnWidth(1, 230);
  ACG_Slots->setColumnWidth(2, 90);
  ACG_Modules->setColumnWidth(0, 55);
  ACG_Modules->setColumnWidth(1, 260);
  ACG_Modules->setColumnWidth(2, 90);
}

void TFEtherCATMaster_Slots::Set_Lang() {
  setWindowTitle(toQ(state_.msg(5600)));
  L_SW_Desc->setText(toQ(state_.msg(5601)));
  Btn_OK->setText(toQ(state_.msg(5602)));
  Btn_OK->setToolTip(toQ(state_.msg(5603)));
  Btn_Cancel->setText(toQ(state_.msg(5604)));
  Btn_Cancel->setToolTip(toQ(state_.msg(5605)));
  Btn_SelectModule->setText(toQ(state_.msg(5606)));
  Btn_SelectModule->setToolTip(toQ(state_.msg(5607)));
  Btn_ClestSlot->setText(toQ(state_.msg(5608)));
  Btn_ClestSlot->setToolTip(toQ(state_.msg(5609)));
  LTitle_Slots->setText(toQ(state_.msg(5610)));
  LTitle_Modules->setText(toQ(state_.msg(5611)));
  slotModel_->setHeaders({toQ(state_.msg(5612)), toQ(state_.msg(5613)),
                          QStringLiteral("Module Ident"), QStringLiteral("Module Class")});
  moduleModel_->setHeaders({toQ(state_.msg(5614)), toQ(state_.msg(5615)),
                            QStringLiteral("Module Ident"), QStringLiteral("Module Class")});
  // Each language change empties both grids, and they stay empty until the next FormShow fills
  // them again.
  slotModel_->setRows({});
  moduleModel_->setRows({});
  moduleFilter_->languageChanged();
}

void TFEtherCATMaster_Slots::FormShow() {
  // A null ESIFile gives an empty list, so the grids stay empty and Update_Module_List returns at
  // once.
  CS_List = ESIFile ? Copy_Slot_List(*ESIFile) : std::vector<TSlot_Def>{};
  moduleFilter_->clear();
  // The list is cleared together with the module grid because grid rows index into it; a stale
  // list must not outlive its rows.
  ModulesListForSlot.clear();
  fillSlots();
  moduleModel_->setRows({});
  if (slotModel_->dataRows() > 0) {
    // The first instance is made current so that its modules show as soon as the dialog opens.
    ACG_Slots->setCurrentIndex(slotModel_->index(0, 0));
  } else {
    ACG_Slots->setCurrentIndex({});
  }
  Update_Module_List();
}

void TFEtherCATMaster_Slots::fillSlots() {
  std::vector<QStringList> rows;
  // Rows are flattened slot by slot: two slots holding 1 and 3 instances give 4 rows, and row 2 is
  // the second instance of the second slot.
  rows.reserve(static_cast<std::size_t>(instanceCount(CS_List)));
  for (const TSlot_Def& slot : CS_List) {
    for (const TModuleForSlot& instance : slot.Select_Module)
      rows.push_back(instanceTexts(instance));
  }
  slotModel_->setRows(std::move(rows));
}

void TFEtherCATMaster_Slots::fillInstanceRow(int row) {
  // instanceAt maps the flat row back to a slot and instance; a row it cannot resolve is left as
  // it is.
  const std::optional<SlotInstanceRef> at = instanceAt(CS_List, row);
  if (!at) return;
  slotModel_->setRow(row,
                     instanceTexts(CS_List[static_cast<std::size_t>(at->slot)]
                                       .Select_Module[static_cast<std::size_t>(at->instance)]));
}

int TFEtherCATMaster_Slots::selectedInstance() const {
  const int row = ACG_Slots->currentIndex().row();
  return slotModel_->isDataRow(row) ? row : -1;
}

int TFEtherCATMaster_Slots::selectedModule() const {
  const QModelIndexList rows = ACG_Modules->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  // The view row is mapped through the proxy, since filtering moves view rows away from positions
  // in ModulesListForSlot.
  const int row = moduleProxy_->sourceRow(rows.first().row());
  return moduleModel_->isDataRow(row) ? row : -1;
}

void TFEtherCATMaster_Slots::Update_Module_List() {
  const std::optional<SlotInstanceRef> at = instanceAt(CS_List, selectedInstance());
  // Without a resolved instance, the module grid and ModulesListForSlot keep what they held
  // before.
  if (!ESIFile || !at) return;
  ModulesListForSlot =
      quillon::Update_Module_List(*ESIFile, CS_List[static_cast<std::size_t>(at->slot)]);
  std::vector<QStringList> rows;
  rows.reserve(ModulesListForSlot.size());
  for (std::size_t i = 0; i < ModulesListForSlot.size(); ++i) {
    const TModuleForSlot& module = ModulesListForSlot[i];
    // The first column numbers modules from 1, so list position 0 shows as "1".
    rows.push_back({QString::number(i + 1), toQ(module.Name), toQ(module.ModuleIdent),
                    toQ(module.ModuleClass)});
  }
  moduleModel_->setRows(std::move(rows));
}

void TFEtherCATMaster_Slots::Btn_SelectModuleClick() {
  const int instance = selectedInstance();
  const int module = selectedModule();
  if (instance < 0 || module < 0) return;
  // module is a model row, and rows are built one per ModulesListForSlot entry in order. The
  // instance row is redrawn only when Select_Module reports a change.
  if (Select_Module(CS_List, instance, ModulesListForSlot[static_cast<std::size_t>(module)]))
    fillInstanceRow(instance);
}

void TFEtherCATMaster_Slots::Btn_ClestSlotClick() {
  const int instance = selectedInstance();
  // As with Select, the row is redrawn only when Clear_Slot reports a change.
  if (instance >= 0 && Clear_Slot(CS_List, instance)) fillInstanceRow(instance);
}

void TFEtherCATMaster_Slots::Btn_OKClick() {
  // When there is a failure, its text is shown and the dialog stays open so the user can correct
  // the slots.
  if (const std::optional<SlotCheckFailure> failure = Check_Conf(CS_List)) {
    services_.prompts.error(this, toQ(failure->text()));
    return;
  }
  accept();
}

}  // namespace quillon::gui
