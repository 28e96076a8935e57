/*
 * Holds the EtherCAT slave list DevList and edits it. The list is shown in a device grid and, for
 * the selected slave, in filtered input, output and CoE grids. Every grid model holds DevList by
 * reference. FormShow reads the configuration on a worker thread and records a fingerprint of what
 * was read. Each editing action first commits any open cell editor, then changes DevList through a
 * core function, then refreshes in this order: devices, selection, process data, CoE, buttons. OK
 * checks and saves on a worker and closes only after a successful write; Cancel compares
 * fingerprints to decide whether to ask about unsaved changes.
 */
#include "gui/ethercat/TFEtherCATMaster.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/catalogue/CatalogueChoice.h"
#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/EtherCatEditorOps.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangePlacement.h"
#include "core/ethercat/IoList.h"
#include "core/ethercat/PdoMapping.h"
#include "core/ethercat/SlotEditor.h"
#include "core/files/AtomicFile.h"
#include "core/shell/AppState.h"
#include "core/text/ListFilter.h"
#include "gui/catalogue/TFCatalogue.h"
#include "gui/common/FilterProxy.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/esi/TFEtherCATMaster_SelectDev.h"
#include "gui/ethercat/EtherCATGridModels.h"
#include "gui/ethercat/ExchangeArrayModel.h"
#include "gui/ethercat/TFEtherCATMaster_ExchangeArray.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"
#include "gui/ethercat/TFEtherCATMaster_Place.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"

namespace quillon::gui {

namespace {

// Numbers of texts in the program's message list; each text is fetched through state.msg or
// formatMessage.
constexpr int kMsgNoSlots = 5422;
constexpr int kMsgSelectSlave = 5423;
constexpr int kMsgRemoveSlave = 5421;
// Shown when EtherCAT_Master.xml cannot be written, followed by the reason.
constexpr int kMsgSaveFailed = 5428;
// Asked at Cancel, Escape or the close box when the line has unsaved changes.
constexpr int kMsgUnsavedChanges = 5460;
// The exchange-array workbench: button captions and hints, the failed export.
constexpr int kMsgPlace = 5443;
constexpr int kMsgExportIoList = 5445;
constexpr int kMsgPlaceHint = 5447;
constexpr int kMsgExportFailed = 5449;
constexpr int kMsgReading = 5476;
constexpr int kMsgChecking = 5477;
constexpr int kMsgSaving = 5478;
constexpr int kMsgExportIoListHint = 5541;
constexpr int kMsgCsvFilter = 5547;

// Fills `hints` with messages first..last, in order, after emptying it.
void fillHints(std::vector<std::string>& hints, const AppState& state, int first, int last) {
  hints.clear();
  for (int m = first; m <= last; ++m)
    hints.push_back(state.msg(m));
}

// The busy cursor while a long operation (decoding large ESI files) runs; lifted while a
// dialog asks the user something in between.
class BusyCursor {
 public:
  // Qt stacks override cursors, so each set is paired with a restore. pause() takes the busy
  // cursor off while the question is asked and puts it back afterwards, which keeps the
  // destructor's restore balanced.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  template <typename Ask>
  auto pause(Ask ask) {
    QApplication::restoreOverrideCursor();
    auto answer = ask();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
  }
};

// With auto-default off, a focused button does not become the dialog's default button and take the
// Return key.
QPushButton* button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setMinimumWidth(110);
  return b;
}

// A button's hint with its key: "Move Up EtherCAT Slave of one Row (Ctrl+Up)".
QString withShortcut(const std::string& hint, const QKeySequence& keys) {
  return toQ(hint) + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) +
         QStringLiteral(")");
}

QLabel* title(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// One cell is selected at a time. Editing starts on a double click, the edit key or any typed key.
EditGrid* editGrid(QWidget* parent, const char* name) {
  auto* grid = new EditGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  return grid;
}

}  // namespace

TFEtherCATMaster::TFEtherCATMaster(AppState& state, Services& services, QWidget* parent)
    : DialogFrame(state, services, parent) {
  setObjectName(QStringLiteral("FEtherCATMaster"));
  // The four models share DevList, and their hint vectors are members that Set_Lang() fills later.
  deviceModel_ = new DeviceGridModel(state, DevList, ECATM_Dev, this);
  inputModel_ = new ProcessDataModel(state, true, DevList, ECATM_PD_In, this);
  outputModel_ = new ProcessDataModel(state, false, DevList, ECATM_PD_Out, this);
  coeModel_ = new CoeObjectModel(state, DevList, ECATM_CoE, this);

  // The device list: title, grid and the buttons beside it.
  auto* devices = new QWidget();
  devices->setObjectName(QStringLiteral("P_Devices"));
  LEtherCATMaster_Device_List_Title = title(devices, "LEtherCATMaster_Device_List_Title");
  EtherCAT_Devices = editGrid(devices, "EtherCAT_Devices");
  EtherCAT_Devices->setModel(deviceModel_);
  EtherCAT_Devices->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A double click opens the slots; typing or F2 edits a cell.
  EtherCAT_Devices->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::SelectedClicked);
  auto* deviceLayout = new QVBoxLayout(devices);
  deviceLayout->setContentsMargins(0, 0, 0, 0);
  deviceLayout->setSpacing(2);
  deviceLayout->addWidget(LEtherCATMaster_Device_List_Title);
  auto* deviceRow = new QHBoxLayout();
  deviceRow->addWidget(EtherCAT_Devices, 1);
  auto* buttons = new QVBoxLayout();
  buildDeviceButtons(devices, *buttons);
  buttons->addStretch(1);
  deviceRow->addLayout(buttons);
  deviceLayout->addLayout(deviceRow, 1);

  // Process data and CoE objects of the selected slave.
  PC_EtherCATMaster_PD_COE = new QTabWidget();
  PC_EtherCATMaster_PD_COE->setObjectName(QStringLiteral("PC_EtherCATMaster_PD_COE"));
  TS_EtherCATMaster_Process_Data = new QWidget();
  TS_EtherCATMaster_Process_Data->setObjectName(QStringLiteral("TS_EtherCATMaster_Process_Data"));
  LEtherCATMaster_Process_Data_Title =
      title(TS_EtherCATMaster_Process_Data, "LEtherCATMaster_Process_Data_Title");
  PC_EtherCATMaster_Process_Data = new QTabWidget(TS_EtherCATMaster_Process_Data);
  PC_EtherCATMaster_Process_Data->setObjectName(QStringLiteral("PC_EtherCATMaster_Process_Data"));
  // The grids passed in are created without a parent; they get one when they are added to the
  // page's layout.
  const auto gridPage = [](const char* name, EditGrid* grid) {
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    return page;
  };
  // Filtered views over the models: an edit in a filtered grid reaches the entry shown.
  const auto processDataProxy = [this](ProcessDataModel* model) {
    auto* proxy = new FilterProxy(
        [model](int row, const std::string& filter) {
          return anyTextMatchesFilter(model->filterTexts(row), filter);
        },
        this);
    proxy->setSourceModel(model);
    return proxy;
  };
  inputProxy_ = processDataProxy(inputModel_);
  outputProxy_ = processDataProxy(outputModel_);
  // The CoE filter lets the model match a row itself, because indexes can be typed in several
  // forms.
  coeProxy_ = new FilterProxy(
      [this](int row, const std::string& filter) { return coeModel_->rowMatches(row, filter); },
      this);
  coeProxy_->setSourceModel(coeModel_);
  ACG_EtherCATM_PD_Input = editGrid(nullptr, "ACG_EtherCATM_PD_Input");
  ACG_EtherCATM_PD_Input->setModel(inputProxy_);
  ACG_EtherCATM_PD_Output = editGrid(nullptr, "ACG_EtherCATM_PD_Output");
  ACG_EtherCATM_PD_Output->setModel(outputProxy_);
  E_Filter_Process_Data = new QLineEdit(TS_EtherCATMaster_Process_Data);
  E_Filter_Process_Data->setObjectName(QStringLiteral("E_Filter_Process_Data"));
  L_Filter_Process_Data_Count = new QLabel(TS_EtherCATMaster_Process_Data);
  L_Filter_Process_Data_Count->setObjectName(QStringLiteral("L_Filter_Process_Data_Count"));
  TS_EtherCATMaster_Process_Data_Input =
      gridPage("TS_EtherCATMaster_Process_Data_Input", ACG_EtherCATM_PD_Input);
  TS_EtherCATMaster_Process_Data_Output =
      gridPage("TS_EtherCATMaster_Process_Data_Output", ACG_EtherCATM_PD_Output);
  PC_EtherCATMaster_Process_Data->addTab(TS_EtherCATMaster_Process_Data_Input, QString());
  PC_EtherCATMaster_Process_Data->addTab(TS_EtherCATMaster_Process_Data_Output, QString());
  auto* pdLayout = new QVBoxLayout(TS_EtherCATMaster_Process_Data);
  pdLayout->setContentsMargins(4, 4, 4, 4);
  auto* pdHead = new QHBoxLayout();
  pdHead->addWidget(LEtherCATMaster_Process_Data_Title, 1);
  pdHead->addWidget(E_Filter_Process_Data);
  pdHead->addWidget(L_Filter_Process_Data_Count);
  pdLayout->addLayout(pdHead);
  pdLayout->addWidget(PC_EtherCATMaster_Process_Data, 1);

  TS_EtherCATMaster_COE_Object = new QWidget();
  TS_EtherCATMaster_COE_Object->setObjectName(QStringLiteral("TS_EtherCATMaster_COE_Object"));
  LEtherCATMaster_COE_Object_Title =
      title(TS_EtherCATMaster_COE_Object, "LEtherCATMaster_COE_Object_Title");
  ACG_EtherCATM_COE_Object = editGrid(TS_EtherCATMaster_COE_Object, "ACG_EtherCATM_COE_Object");
  ACG_EtherCATM_COE_Object->setModel(coeProxy_);
  E_Filter_CoE = new QLineEdit(TS_EtherCATMaster_COE_Object);
  E_Filter_CoE->setObjectName(QStringLiteral("E_Filter_CoE"));
  L_Filter_CoE_Count = new QLabel(TS_EtherCATMaster_COE_Object);
  L_Filter_CoE_Count->setObjectName(QStringLiteral("L_Filter_CoE_Count"));
  auto* coeLayout = new QVBoxLayout(TS_EtherCATMaster_COE_Object);
  coeLayout->setContentsMargins(4, 4, 4, 4);
  auto* coeHead = new QHBoxLayout();
  coeHead->addWidget(LEtherCATMaster_COE_Object_Title, 1);
  coeHead->addWidget(E_Filter_CoE);
  coeHead->addWidget(L_Filter_CoE_Count);
  coeLayout->addLayout(coeHead);
  coeLayout->addWidget(ACG_EtherCATM_COE_Object, 1);
  for (QLineEdit* box : {E_Filter_Process_Data, E_Filter_CoE})
    box->setMinimumWidth(220);
  // Each process data grid has its own filter over the one box; the count is the shown tab's.
  inputFilter_ = new FilterBox(*E_Filter_Process_Data, *ACG_EtherCATM_PD_Input, *inputProxy_,
                               L_Filter_Process_Data_Count, state);
  outputFilter_ = new FilterBox(*E_Filter_Process_Data, *ACG_EtherCATM_PD_Output, *outputProxy_,
                                nullptr, state);
  coeFilter_ = new FilterBox(*E_Filter_CoE, *ACG_EtherCATM_COE_Object, *coeProxy_,
                             L_Filter_CoE_Count, state);
  PC_EtherCATMaster_PD_COE->addTab(TS_EtherCATMaster_Process_Data, QString());
  PC_EtherCATMaster_PD_COE->addTab(TS_EtherCATMaster_COE_Object, QString());
  // The exchange-array workbench sits beside the tabs of the grids it fills.
  auto* workbench = new QWidget();
  workbench->setObjectName(QStringLiteral("P_Workbench"));
  Btn_Place = button(workbench, "Btn_Place");
  Btn_Exchange_Array = button(workbench, "Btn_Exchange_Array");
  Btn_Export_IO_List = button(workbench, "Btn_Export_IO_List");
  auto* workbenchLayout = new QHBoxLayout(workbench);
  workbenchLayout->setContentsMargins(0, 0, 0, 2);
  for (QPushButton* b : {Btn_Place, Btn_Exchange_Array, Btn_Export_IO_List})
    workbenchLayout->addWidget(b);
  // The workbench buttons sit in the tab bar's top-right corner.
  PC_EtherCATMaster_PD_COE->setCornerWidget(workbench, Qt::TopRightCorner);
  PlaceDialog = new TFEtherCATMaster_Place(state, services, this);
  ExchangeArrayDialog = new TFEtherCATMaster_ExchangeArray(state, services, this);
  // DevList is a member, so this address stays valid even when FormShow moves a new list into it.
  ExchangeArrayDialog->DevList = &DevList;

  Splitter1 = new QSplitter(Qt::Vertical, body());
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(devices);
  Splitter1->addWidget(PC_EtherCATMaster_PD_COE);
  // These are starting heights; the stretch factors that follow share out any height beyond them.
  Splitter1->setSizes({210, 340});
  // Extra height goes to both parts, most to the detail grids.
  Splitter1->setStretchFactor(0, 2);
  Splitter1->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(Splitter1);

  setUpGrids();

  // A new current row shows that slave's process data and CoE objects and updates the button
  // states.
  connect(EtherCAT_Devices->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] {
            Show_ProcessData();
            Show_CoE();
            Show_Button();
          });
  connect(EtherCAT_Devices, &QTableView::doubleClicked, this, [this] { Slots_Config(); });
  // The event filter gives the device grid its Delete, Ctrl+Up and Ctrl+Down keys.
  EtherCAT_Devices->installEventFilter(this);
  connect(PC_EtherCATMaster_Process_Data, &QTabWidget::currentChanged, this, [this] {
    // The count follows the process data tab shown.
    const bool outputs =
        PC_EtherCATMaster_Process_Data->currentWidget() == TS_EtherCATMaster_Process_Data_Output;
    const FilterProxy& proxy = outputs ? *outputProxy_ : *inputProxy_;
    L_Filter_Process_Data_Count->setText(
        filterCountText(state_, proxy.rowCount(), proxy.sourceModel()->rowCount()));
  });
  connect(Btn_OK, &QPushButton::clicked, this, &TFEtherCATMaster::Btn_OKClick);
  connect(Btn_Place, &QPushButton::clicked, this, &TFEtherCATMaster::Place_Data);
  connect(Btn_Exchange_Array, &QPushButton::clicked, this, &TFEtherCATMaster::Show_Exchange_Array);
  connect(Btn_Export_IO_List, &QPushButton::clicked, this, &TFEtherCATMaster::Export_IO_List);
  // Jumps from a datum clicked in the exchange-array dialog to the cell that places it.
  connect(ExchangeArrayDialog, &TFEtherCATMaster_ExchangeArray::datumClicked, this,
          [this](int datum) {
            const auto& data = ExchangeArrayDialog->mapModel()->model().data;
            // The position is checked against the dialog's own model; a position out of range does
            // nothing.
            if (datum < 0 || static_cast<std::size_t>(datum) >= data.size()) return;
            const ExchangeDatum& d = data[static_cast<std::size_t>(datum)];
            CheckFailurePlace place;
            place.slave = d.slave;
            place.row = d.row;
            place.grid = d.grid == ExchangeGrid::Input    ? CheckFailurePlace::Grid::Input
                         : d.grid == ExchangeGrid::Output ? CheckFailurePlace::Grid::Output
                                                          : CheckFailurePlace::Grid::Coe;
            // Process data go to the Position column. In the CoE grid, column 7 is kPositionRead
            // and column 10 is kPositionWrite, chosen by the datum's direction.
            place.column = d.grid != ExchangeGrid::Coe                 ? ProcessDataModel::kPosition
                           : d.direction == ExchangeDirection::CoeRead ? 7
                                                                       : 10;
            showCell(place);
          });
  // Focus is watched across the whole application, because a cell editor is a child widget of its
  // grid.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { focusChanged(now); });

  setDefaultClientSize(kClientWidth, kClientHeight);
  setMinimumSize(760, 480);
  PC_EtherCATMaster_PD_COE->setCurrentWidget(TS_EtherCATMaster_Process_Data);
  PC_EtherCATMaster_Process_Data->setCurrentWidget(TS_EtherCATMaster_Process_Data_Input);
  // Set_Lang() fills the hint vectors and all captions before Show_Data() first fills the grids.
  Set_Lang();
  Show_Data();
}

TFEtherCATMaster::~TFEtherCATMaster() = default;

// The table's order is the order of the buttons in the column. Each button's pointer is stored in
// its member field and its click is connected to its action.
void TFEtherCATMaster::buildDeviceButtons(QWidget* parent, QVBoxLayout& column) {
  // One entry per button: where it is kept, its name, what it does, a gap before it.
  struct DeviceButton {
    QPushButton** field;
    const char* name;
    void (TFEtherCATMaster::*action)();
    bool gapBefore;
  };
  const DeviceButton list[] = {
      {&Btn_Add_EtherCAT_Slave, "Btn_Add_EtherCAT_Slave", &TFEtherCATMaster::Add_EtherCAT_Slave,
       false},
      {&Btn_Add_From_Catalogue, "Btn_Add_From_Catalogue", &TFEtherCATMaster::Add_From_Catalogue,
       false},
      {&Btn_Delete_EtherCAT_Slave, "Btn_Delete_EtherCAT_Slave",
       &TFEtherCATMaster::Remove_EtherCAT_Slave, false},
      {&Btn_Slots_Conf_EtherCAT_Slave, "Btn_Slots_Conf_EtherCAT_Slave",
       &TFEtherCATMaster::Slots_Config, false},
      {&Btn_PDO_Mapping_EtherCAT_Slave, "Btn_PDO_Mapping_EtherCAT_Slave",
       &TFEtherCATMaster::PDO_Mapping_Config, false},
      {&Btn_Move_Up, "Btn_Move_Up", &TFEtherCATMaster::EtherCAT_Slave_Move_Up, true},
      {&Btn_Move_Down, "Btn_Move_Down", &TFEtherCATMaster::EtherCAT_Slave_Move_Down, false},
  };
  for (const DeviceButton& entry : list) {
    QPushButton* b = button(parent, entry.name);
    *entry.field = b;
    // A 10-pixel gap separates the two move buttons from the buttons above them.
    if (entry.gapBefore) column.addSpacing(10);
    column.addWidget(b);
    connect(b, &QPushButton::clicked, this, entry.action);
  }
}

// Returning true consumes a key handled here. Any other event, and every key while a cell is being
// edited, goes on to the base class.
bool TFEtherCATMaster::eventFilter(QObject* watched, QEvent* event) {
  // Keys of the device grid itself (a cell being edited keeps its own keys).
  if (watched == EtherCAT_Devices && event->type() == QEvent::KeyPress &&
      !EtherCAT_Devices->isEditing()) {
    const auto* press = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked off, so the Delete and arrow keys of the number pad count the same
    // as the main keys.
    const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
    if (press->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
      Remove_EtherCAT_Slave();
      return true;
    }
    if (modifiers == Qt::ControlModifier && press->key() == Qt::Key_Up) {
      EtherCAT_Slave_Move_Up();
      return true;
    }
    if (modifiers == Qt::ControlModifier && press->key() == Qt::Key_Down) {
      EtherCAT_Slave_Move_Down();
      return true;
    }
  }
  return DialogFrame::eventFilter(watched, event);
}

// Widths are given in column order from 0. The columns left without a width include the last
// section, which stretches: in the device grid that is kMnemonic, and it is the same in the CoE
// grid.
void TFEtherCATMaster::setUpGrids() {
  for (QTableView* grid : {static_cast<QTableView*>(EtherCAT_Devices),
                           static_cast<QTableView*>(ACG_EtherCATM_PD_Input),
                           static_cast<QTableView*>(ACG_EtherCATM_PD_Output),
                           static_cast<QTableView*>(ACG_EtherCATM_COE_Object)}) {
    setUpEditorGrid(*grid, state_);
    grid->horizontalHeader()->setStretchLastSection(true);
  }
  const auto widths = [](QTableView* grid, std::initializer_list<int> columns) {
    int c = 0;
    for (const int width : columns)
      grid->setColumnWidth(c++, width);
  };
  widths(EtherCAT_Devices, {30, 50, 260, 170, 100, 110, 90});
  widths(ACG_EtherCATM_PD_Input, {40, 40, 420, 80, 60, 70, 70});
  widths(ACG_EtherCATM_PD_Output, {40, 40, 420, 80, 60, 70, 70});
  // "Index:Sub" is shown right after the name (the model keeps it last).
  for (QTableView* grid : {static_cast<QTableView*>(ACG_EtherCATM_PD_Input),
                           static_cast<QTableView*>(ACG_EtherCATM_PD_Output)}) {
    QHeaderView* header = grid->horizontalHeader();
    // The current visual index is looked up before the move. Moving the section to the visual
    // place kName + 1 puts "Index:Sub" between Name and Type, while its logical column stays
    // kIndexSub.
    header->moveSection(header->visualIndex(ProcessDataModel::kIndexSub),
                        ProcessDataModel::kName + 1);
    grid->setColumnWidth(ProcessDataModel::kIndexSub, 80);
  }
  widths(ACG_EtherCATM_COE_Object,
         {45, 50, 60, 60, 200, 65, 50, 65, 70, 65, 65, 70, 70, 60, 60, 65});
}

// These dialogs are handed in after construction. The actions that use them check for null, and
// without a device dialog the chooser returns -1.
void TFEtherCATMaster::setDialogs(TFEtherCATMaster_SelectDev* selectDev,
                                  TFEtherCATMaster_Slots* slotEditor,
                                  TFEtherCATMaster_PDO_Mapping* pdoMapping) {
  selectDev_ = selectDev;
  slots_ = slotEditor;
  pdoMapping_ = pdoMapping;
}

// Sets every caption, tool tip, tab title and hint in the language in use; it also runs from the
// constructor.
void TFEtherCATMaster::Set_Lang() {
  const AppState& s = state_;
  setWindowTitle(toQ(s.msg(5300)));
  L_SW_Desc->setText(toQ(s.msg(5301)));
  LEtherCATMaster_Device_List_Title->setText(toQ(s.msg(5302)));
  PC_EtherCATMaster_PD_COE->setTabText(0, toQ(s.msg(5303)));
  PC_EtherCATMaster_PD_COE->setTabText(1, toQ(s.msg(5304)));
  LEtherCATMaster_Process_Data_Title->setText(toQ(s.msg(5305)));
  LEtherCATMaster_COE_Object_Title->setText(toQ(s.msg(5306)));
  PC_EtherCATMaster_Process_Data->setTabText(0, toQ(s.msg(5307)));
  PC_EtherCATMaster_Process_Data->setTabText(1, toQ(s.msg(5308)));
  Btn_Add_EtherCAT_Slave->setText(toQ(s.msg(5309)));
  Btn_Add_EtherCAT_Slave->setToolTip(toQ(s.msg(5310)));
  Btn_Add_From_Catalogue->setText(toQ(s.msg(5480)));
  Btn_Add_From_Catalogue->setToolTip(toQ(s.msg(5481)));
  Btn_Delete_EtherCAT_Slave->setText(toQ(s.msg(5311)));
  Btn_Slots_Conf_EtherCAT_Slave->setText(toQ(s.msg(5313)));
  Btn_Slots_Conf_EtherCAT_Slave->setToolTip(toQ(s.msg(5314)));
  Btn_OK->setText(toQ(s.msg(5315)));
  Btn_Cancel->setText(toQ(s.msg(5317)));
  Btn_Move_Up->setText(toQ(s.msg(5424)));
  Btn_Move_Up->setToolTip(withShortcut(s.msg(5425), QKeySequence(Qt::CTRL | Qt::Key_Up)));
  Btn_Move_Down->setText(toQ(s.msg(5426)));
  Btn_Move_Down->setToolTip(withShortcut(s.msg(5427), QKeySequence(Qt::CTRL | Qt::Key_Down)));
  Btn_Delete_EtherCAT_Slave->setToolTip(
      withShortcut(s.msg(5312), QKeySequence(QKeySequence::Delete)));
  Btn_OK->setToolTip(withShortcut(s.msg(5316), QKeySequence(Qt::Key_Return)));
  Btn_Cancel->setToolTip(withShortcut(s.msg(5318), QKeySequence(Qt::Key_Escape)));
  Btn_PDO_Mapping_EtherCAT_Slave->setText(QStringLiteral("PDO Map"));
  Btn_Place->setText(toQ(s.msg(kMsgPlace)));
  Btn_Place->setToolTip(toQ(s.msg(kMsgPlaceHint)));
  Btn_Exchange_Array->setText(toQ(s.msg(TFEtherCATMaster_ExchangeArray::kMsgExchangeArray)));
  // A caption clears the button's shortcut: set it again after the caption.
  Btn_Exchange_Array->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  Btn_Exchange_Array->setToolTip(
      toQ(s.msg(TFEtherCATMaster_ExchangeArray::kMsgExchangeArrayHint)) + QStringLiteral(" (") +
      Btn_Exchange_Array->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
  Btn_Export_IO_List->setText(toQ(s.msg(kMsgExportIoList)));
  Btn_Export_IO_List->setToolTip(toQ(s.msg(kMsgExportIoListHint)));
  // The child dialogs follow the same language.
  PlaceDialog->Set_Lang();
  ExchangeArrayDialog->Set_Lang();
  // Each hint list is emptied and filled again, so hints follow the language in use.
  fillHints(ECATM_Dev, s, 5335, 5341);
  fillHints(ECATM_PD_In, s, 5350, 5356);
  fillHints(ECATM_PD_Out, s, 5365, 5371);
  fillHints(ECATM_CoE, s, 5389, 5404);
  // Each model announces that its headers changed, so the views fetch the refilled hints.
  for (HintedTableModel* model :
       {static_cast<HintedTableModel*>(deviceModel_), static_cast<HintedTableModel*>(inputModel_),
        static_cast<HintedTableModel*>(outputModel_), static_cast<HintedTableModel*>(coeModel_)})
    model->languageChanged();
  for (FilterBox* box : {inputFilter_, outputFilter_, coeFilter_})
    box->languageChanged();
  // The grids are named by their titles for screen readers.
  EtherCAT_Devices->setAccessibleName(toQ(s.msg(5302)));
  ACG_EtherCATM_PD_Input->setAccessibleName(toQ(s.msg(5307)));
  ACG_EtherCATM_PD_Output->setAccessibleName(toQ(s.msg(5308)));
  ACG_EtherCATM_COE_Object->setAccessibleName(toQ(s.msg(5306)));
  nameControls();
}

// The title, the label of the step under way and the Cancel caption of a progress window.
ProgressTexts TFEtherCATMaster::progressTexts(int label) const {
  return {toQ(state_.msg(5300)), toQ(state_.msg(label)), toQ(state_.msg(5317))};
}

// FormShow runs before the dialog is visible, so its progress window goes over the parent widget
// instead; a window without a parent uses itself.
QWidget* TFEtherCATMaster::progressParent() {
  return isVisible() || !parentWidget() ? this : parentWidget();
}

void TFEtherCATMaster::FormShow() {
  std::error_code error;
  // The error_code overload reports a failure instead of throwing, and that failure is not acted
  // on here.
  std::filesystem::create_directories(state_.files.ESI_Files, error);
  // No detail grid has the focus yet, so no slave is being edited.
  Ind_Server = -1;
  // The line is read on a worker thread, into a new list before the old one goes: the ESI
  // trees both share are found in the cache instead of being decoded again. Cancel leaves the
  // editor closed and nothing changed.
  ConfigurationRead read;
  ContentFingerprint loaded;
  // The lambda writes to read and loaded by reference. They are used only after run() returns,
  // because the code below depends on their values.
  services_.background.run(progressParent(), progressTexts(kMsgReading), [&](WorkProgress& work) {
    read = readConfiguration(state_.files.EtherCAT_Master, state_.files.ESI_Files, &esiCache,
                             work.callback());
    // The fingerprint is taken from what was read, before any edit, so hasUnsavedChanges() can
    // compare against it later.
    if (!read.cancelled) loaded = configurationFingerprint(read.DevList);
  });
  if (read.cancelled) {
    cancelShowing();
    return;
  }
  // The new list replaces the old one only here, on the GUI thread, after the worker has finished.
  DevList = std::move(read.DevList);
  // A read that was not fully successful still shows what could be read; ReadOnly makes OK refuse
  // to write it.
  ReadOnly = !read.ok();
  loadedFingerprint_ = loaded;
  Show_Devices();
  selectSlave(0);
  Show_ProcessData();
  Show_CoE();
  Show_Button();
  reportUnreadable(read);
}

// A failed read shows an error and ends there. Otherwise any missing ESI files are listed, joined
// by ", ": files a and b give "a, b".
void TFEtherCATMaster::reportUnreadable(const ConfigurationRead& read) {
  if (!read.ok()) {
    // What could be read is shown, but never written over the document.
    services_.prompts.error(this, toQ(state_.msg(kMsgConfigurationReadOnly)) + toQ(read.error));
    return;
  }
  if (read.missingFiles.empty()) return;
  std::string names;
  for (const std::string& name : read.missingFiles)
    names += (names.empty() ? "" : ", ") + name;
  services_.prompts.warning(this, toQ(state_.msg(kMsgMissingEsiFiles) + names));
}

// Returns -1 when there is no current row, or when the current row is past the end of DevList.
int TFEtherCATMaster::selectedSlave() const {
  const int row = EtherCAT_Devices->currentIndex().row();
  return row >= 0 && static_cast<std::size_t>(row) < DevList.size() ? row : -1;
}

void TFEtherCATMaster::selectSlave(int slave) {
  const int rows = deviceModel_->rowCount();
  // The wanted row is clamped into the grid: with 5 rows, slave 7 selects row 4 and slave -1
  // selects row 0. The current column is kept, or set to 0 when there is none.
  const int row = std::clamp(slave, 0, rows - 1);
  const int column = std::max(EtherCAT_Devices->currentIndex().column(), 0);
  EtherCAT_Devices->setCurrentIndex(deviceModel_->index(row, column));
}

void TFEtherCATMaster::Show_Data() {
  // The current row is read before the device model is rebuilt, so the same row can be selected
  // again afterwards.
  const int row = EtherCAT_Devices->currentIndex().row();
  Show_Devices();
  selectSlave(row);
  Show_ProcessData();
  Show_CoE();
  Show_Button();
}

void TFEtherCATMaster::Show_Devices() {
  deviceModel_->refresh();
}

void TFEtherCATMaster::Show_ProcessData() {
  const int slave = selectedSlave();
  inputModel_->showSlave(slave);
  outputModel_->showSlave(slave);
  // A tab is hidden when the selected slave has no entries in that direction, and both tabs are
  // hidden when no slave is selected.
  const TESI_File* shown = slave >= 0 ? &DevList[static_cast<std::size_t>(slave)] : nullptr;
  const bool inputs = shown && shown->GetPDInputEntryNum(true) > 0;
  const bool outputs = shown && shown->GetPDOutputEntryNum(true) > 0;
  PC_EtherCATMaster_Process_Data->setTabVisible(0, inputs);
  PC_EtherCATMaster_Process_Data->setTabVisible(1, outputs);
}

void TFEtherCATMaster::Show_CoE() {
  coeModel_->showSlave(selectedSlave());
}

void TFEtherCATMaster::Show_Button() {
  const int slave = selectedSlave();
  // Slots can be configured only for a selected slave that has a slot list.
  Btn_Slots_Conf_EtherCAT_Slave->setEnabled(
      slave >= 0 && !DevList[static_cast<std::size_t>(slave)].Slots_List.empty());
  // A slave whose ESI file is missing has no mapping to edit.
  Btn_PDO_Mapping_EtherCAT_Slave->setEnabled(
      slave < 0 || !DevList[static_cast<std::size_t>(slave)].Unresolved());
}

void TFEtherCATMaster::Add_EtherCAT_Slave() {
  // Commits any open editor first, so a typed value is stored before DevList changes.
  commitOpenEditors();
  const QString chosen = services_.prompts.openFile(this, QString(), toQ(state_.files.ESI_Files),
                                                    QStringLiteral("ESI File (*.xml)|*.xml"));
  // An empty name means the file dialog was cancelled.
  if (chosen.isEmpty()) return;
  // The scope ends the busy cursor before any message below is shown.
  AddSlaveResult result;
  {
    // A multi-megabyte file takes a moment to decode.
    BusyCursor busy;
    const DeviceChooser choose = [this, &busy](const std::vector<TDeviceChoiceRow>& rows) {
      // Without a device dialog the chooser returns -1.
      return busy.pause([&] { return selectDev_ ? selectDev_->ChooseDevice(rows) : -1; });
    };
    const SameNameQuestion sameName = [this, &busy](const std::string& name, int users) {
      return busy.pause([&] { return askSameName(name, users); });
    };
    result = quillon::Add_EtherCAT_Slave(DevList, toPath(chosen), state_.files.ESI_Files, choose,
                                         sameName, &esiCache);
  }
  if (result.outcome == AddSlaveResult::Outcome::Refused) {
    services_.prompts.error(this, toQ(state_.msg(result.message)));
    return;
  }
  // Nothing was added, for example when a question was cancelled, so nothing is refreshed.
  if (!result.added()) return;
  Show_Devices();
  selectSlave(result.index);  // the new slave is the one the user works on next
  Show_ProcessData();
  Show_CoE();
  Show_Button();
}

SameNameChoice TFEtherCATMaster::askSameName(const std::string& fileName, int users) {
  // Yes replaces the stored file and No uses the one already stored; Cancel or any other answer
  // cancels the addition.
  switch (services_.prompts.confirmYesNoCancel(
      this, toQ(sameNameQuestionText(state_.messages, fileName, users)))) {
    case Prompts::Answer::Yes:
      return SameNameChoice::Replace;
    case Prompts::Answer::No:
      return SameNameChoice::UseExisting;
    default:
      return SameNameChoice::Cancel;
  }
}

void TFEtherCATMaster::Add_From_Catalogue() {
  commitOpenEditors();
  // The catalogue dialog is created on first use and kept for later calls.
  if (!catalogue) catalogue = new TFCatalogue(state_, services_, this);
  if (catalogue->showModal() != QDialog::Accepted) return;
  const std::optional<CatalogueEntry> chosen = catalogue->chosen();
  if (!chosen) return;
  bool changed = false;
  AddSlaveResult result;
  {
    BusyCursor busy;
    // When the catalogue entry no longer matches its file, nothing is added and message 5495 is
    // shown below.
    changed = !catalogueDeviceIsCurrent(chosen->file, chosen->device);
    if (!changed) {
      const SameNameQuestion sameName = [this, &busy](const std::string& name, int users) {
        return busy.pause([&] { return askSameName(name, users); });
      };
      result = quillon::Add_EtherCAT_Slave(DevList, chosen->file, state_.files.ESI_Files,
                                           catalogueDeviceChooser(chosen->device, changed),
                                           sameName, &esiCache);
    }
  }
  if (result.outcome == AddSlaveResult::Outcome::Refused || changed) {
    services_.prompts.error(this, toQ(state_.msg(changed ? 5495 : result.message)));
    return;
  }
  if (!result.added()) return;
  Show_Devices();
  selectSlave(result.index);
  Show_ProcessData();
  Show_CoE();
  Show_Button();
}

void TFEtherCATMaster::Remove_EtherCAT_Slave() {
  commitOpenEditors();
  // The grids are refreshed even when no slave is removed. After the last row is removed, the
  // selection is clamped onto the new last row.
  const int slave = selectedSlave();
  if (slave >= 0 && services_.prompts.confirmYesNoCancel(this, toQ(state_.msg(kMsgRemoveSlave))) ==
                        Prompts::Answer::Yes) {
    quillon::Remove_EtherCAT_Slave(DevList, slave);
  }
  Show_Data();
}

void TFEtherCATMaster::EtherCAT_Slave_Move_Up() {
  commitOpenEditors();
  const int slave = selectedSlave();
  // When the core function refuses the move, nothing changes and nothing is refreshed.
  if (!quillon::EtherCAT_Slave_Move_Up(DevList, slave)) return;
  Show_Devices();
  selectSlave(slave - 1);  // the selection follows the moved slave
  Show_ProcessData();
  Show_CoE();
  Show_Button();
}

void TFEtherCATMaster::EtherCAT_Slave_Move_Down() {
  commitOpenEditors();
  const int slave = selectedSlave();
  if (!quillon::EtherCAT_Slave_Move_Down(DevList, slave)) return;
  Show_Devices();
  selectSlave(slave + 1);
  Show_ProcessData();
  Show_CoE();
  Show_Button();
}

void TFEtherCATMaster::PDO_Mapping_Config() {
  const int slave = selectedSlave();
  if (slave < 0) {
    services_.prompts.warning(this, toQ(state_.msg(kMsgSelectSlave)));
    return;
  }
  // Without a mapping dialog, nothing happens.
  if (!pdoMapping_) return;
  commitOpenEditors();
  TESI_File& device = DevList[static_cast<std::size_t>(slave)];
  // A slave whose ESI file was not resolved has no mapping to edit.
  if (device.Unresolved()) return;
  Begin_PDO_Mapping(device);
  // The dialog works on the device only while it is open, and the pointer is cleared afterwards.
  // The mapping is applied only when the dialog is accepted, and the grids are refreshed only when
  // applying it reports a change.
  pdoMapping_->Device = &device;
  const bool ok = pdoMapping_->showModal() == QDialog::Accepted;
  pdoMapping_->Device = nullptr;
  if (ok && Apply_PDO_Mapping(device)) Show_ProcessData();
}

void TFEtherCATMaster::Slots_Config() {
  const int slave = selectedSlave();
  if (slave < 0) {
    services_.prompts.warning(this, toQ(state_.msg(kMsgSelectSlave)));
    return;
  }
  TESI_File& device = DevList[static_cast<std::size_t>(slave)];
  if (device.Slots_List.empty()) {
    services_.prompts.warning(this, toQ(state_.msg(kMsgNoSlots)));
    return;
  }
  if (!slots_) return;
  commitOpenEditors();
  // Same pattern as the PDO mapping: the device pointer is set only while the dialog is open, the
  // chosen slots are applied on acceptance, and the process data and CoE grids are refreshed only
  // when that application reports a change.
  slots_->ESIFile = &device;
  const bool ok = slots_->showModal() == QDialog::Accepted;
  slots_->ESIFile = nullptr;
  if (ok && Apply_Slots(device, slots_->CS_List)) {
    Show_ProcessData();
    Show_CoE();
  }
}

void TFEtherCATMaster::commitOpenEditors() {
  // Editors are committed in all four grids, so an edit left open in any of them reaches DevList.
  for (EditGrid* grid : {EtherCAT_Devices, ACG_EtherCATM_PD_Input, ACG_EtherCATM_PD_Output,
                         ACG_EtherCATM_COE_Object})
    grid->commitOpenEditor();
}

void TFEtherCATMaster::Btn_OKClick() {
  // A value still being typed in a cell counts.
  commitOpenEditors();
  // A list that was only partly read is never written over the document.
  if (ReadOnly) {
    services_.prompts.error(this, toQ(state_.msg(kMsgReadOnlyNotSaved)));
    return;
  }
  // The checks and the save of a long line run on a worker thread; the line is only read
  // there, and the window takes no input meanwhile. Cancel stops OK and keeps the editor open.
  std::optional<UnresolvedSlaveFailure> missing;
  std::optional<ConfigurationCheckFailure> failure;
  std::string question;
  bool stopped = false;
  // The checks run in order: unresolved slaves first, then the configuration check, then the
  // question. Each later step runs only when the earlier ones find nothing.
  services_.background.run(this, progressTexts(kMsgChecking), [&](WorkProgress& work) {
    missing = Check_Unresolved(DevList);
    if (!missing) failure = Check_Configuration(DevList);
    // Data written twice and node addresses used twice are allowed, after a question.
    if (!missing && !failure)
      question = warningQuestion(buildExchangeModel(DevList), state_.messages);
    stopped = work.cancelRequested();
  });
  // A cancel during the checks leaves the editor open and unchanged.
  if (stopped) return;
  if (missing) {
    services_.prompts.error(this, toQ(missing->text(state_.messages)));
    return;
  }
  if (failure) {
    services_.prompts.error(this, toQ(failure->text(state_.messages)));
    // After the error, the grid shows the cell the failure points to.
    showCell(checkFailurePlace(*failure));
    return;
  }
  if (!question.empty() &&
      services_.prompts.confirmYesNo(this, toQ(question)) != Prompts::Answer::Yes)
    return;
  std::string error;
  bool saved = false;
  services_.background.run(this, progressTexts(kMsgSaving), [&](WorkProgress& work) {
    saved = Save_Configuration(state_.files.EtherCAT_Master, DevList, &error, work.callback());
    // Stopped counts only when the save did not happen; a save that completes is kept even if
    // cancel was pressed.
    stopped = !saved && work.cancelRequested();
  });
  if (stopped) return;  // the document is as it was
  if (!saved) {
    services_.prompts.error(this, toQ(state_.msg(kMsgSaveFailed)) + toQ(error));
    return;
  }
  accept();
}

bool TFEtherCATMaster::hasUnsavedChanges() const {
  // Compares the fingerprint of the current list with the one taken when the list was read.
  return configurationFingerprint(DevList) != loadedFingerprint_;
}

void TFEtherCATMaster::reject() {
  // A value still being typed in a cell counts as a change.
  commitOpenEditors();
  bool changed = false;
  // The fingerprint of a long list is computed on the worker, behind a progress window.
  services_.background.run(this, progressTexts(kMsgChecking),
                           [&](WorkProgress&) { changed = hasUnsavedChanges(); });
  if (changed) {
    switch (services_.prompts.confirmYesNoCancel(this, toQ(state_.msg(kMsgUnsavedChanges)))) {
      case Prompts::Answer::Yes:
        Btn_OKClick();  // closes only when the check passes and the document is written
        return;
      case Prompts::Answer::No:
        break;
      default:
        return;  // stay
    }
  }
  DialogFrame::reject();
}

void TFEtherCATMaster::showCell(const CheckFailurePlace& place) {
  // A slave position out of range does nothing. The slave is selected and its grids are refreshed
  // first, because the detail models show only the selected slave.
  if (place.slave < 0 || static_cast<std::size_t>(place.slave) >= DevList.size()) return;
  selectSlave(place.slave);
  Show_ProcessData();
  Show_CoE();
  Show_Button();
  QTableView* grid = EtherCAT_Devices;
  FilterProxy* proxy = nullptr;
  FilterBox* filter = nullptr;
  switch (place.grid) {
    case CheckFailurePlace::Grid::Devices:
      break;
    case CheckFailurePlace::Grid::Input:
      PC_EtherCATMaster_PD_COE->setCurrentWidget(TS_EtherCATMaster_Process_Data);
      PC_EtherCATMaster_Process_Data->setCurrentWidget(TS_EtherCATMaster_Process_Data_Input);
      grid = ACG_EtherCATM_PD_Input;
      proxy = inputProxy_;
      filter = inputFilter_;
      break;
    case CheckFailurePlace::Grid::Output:
      PC_EtherCATMaster_PD_COE->setCurrentWidget(TS_EtherCATMaster_Process_Data);
      PC_EtherCATMaster_Process_Data->setCurrentWidget(TS_EtherCATMaster_Process_Data_Output);
      grid = ACG_EtherCATM_PD_Output;
      proxy = outputProxy_;
      filter = outputFilter_;
      break;
    case CheckFailurePlace::Grid::Coe:
      PC_EtherCATMaster_PD_COE->setCurrentWidget(TS_EtherCATMaster_COE_Object);
      grid = ACG_EtherCATM_COE_Object;
      proxy = coeProxy_;
      filter = coeFilter_;
      break;
  }
  // The place is a row of the whole list; a filter that hides it is emptied.
  QModelIndex cell;
  // A proxy row that is invalid while its source row is valid means the filter hides the row, so
  // the filter is cleared and the row is mapped again. A source row that does not exist leaves the
  // cell invalid.
  if (proxy) {
    const QModelIndex source = proxy->sourceModel()->index(place.row, place.column);
    cell = proxy->mapFromSource(source);
    if (!cell.isValid() && source.isValid()) {
      filter->clear();
      cell = proxy->mapFromSource(source);
    }
  } else {
    cell = grid->model()->index(place.row, place.column);
  }
  if (!cell.isValid()) return;
  grid->setCurrentIndex(cell);
  grid->scrollTo(cell);
  grid->setFocus();
}

void TFEtherCATMaster::Place_Data() {
  commitOpenEditors();
  // The dialog is prepared with the selected slave, or -1 when no slave is selected.
  PlaceDialog->prepare(selectedSlave());
  if (PlaceDialog->showModal() != QDialog::Accepted) return;
  const PlacementResult result = placeExchangeData(DevList, PlaceDialog->options());
  // When the data do not fit, a warning reports how many bytes are missing and the grids are not
  // refreshed.
  if (!result.fits) {
    services_.prompts.warning(
        this, toQ(formatMessage(state_.messages, kMsgPlacementDoesNotFit, {result.missingBytes})));
    return;
  }
  Show_ProcessData();
  Show_CoE();
}

void TFEtherCATMaster::Show_Exchange_Array() {
  commitOpenEditors();
  ExchangeArrayDialog->showModal();
}

void TFEtherCATMaster::Export_IO_List() {
  commitOpenEditors();
  // The suggested file is IO_List.csv in the folder of the configuration file; an empty answer
  // means the dialog was cancelled.
  const QString file = services_.prompts.saveFile(
      this, toQ(state_.msg(kMsgExportIoList)), toQ(state_.files.EtherCAT_Master.parent_path()),
      QStringLiteral("IO_List.csv"), toQ(state_.msg(kMsgCsvFilter)));
  if (file.isEmpty()) return;
  std::string error;
  // The list is built from DevList as it is now, and the file is written in one atomic step.
  if (!writeFileAtomically(toPath(file), ioListCsv(buildIoList(DevList)), &error))
    services_.prompts.error(this, toQ(state_.msg(kMsgExportFailed)) + toQ(error));
}

void TFEtherCATMaster::focusChanged(QWidget* now) {
  // Ind_Server names the slave whose detail grids are being edited, while one of them (or a
  // cell editor inside it) has the focus.
  bool inDetail = false;
  for (QWidget* grid : {static_cast<QWidget*>(ACG_EtherCATM_PD_Input),
                        static_cast<QWidget*>(ACG_EtherCATM_PD_Output),
                        static_cast<QWidget*>(ACG_EtherCATM_COE_Object)}) {
    // The new focus widget is null when the focus leaves the application; then no grid counts as
    // focused and Ind_Server becomes -1.
    if (now && (now == grid || grid->isAncestorOf(now))) inDetail = true;
  }
  Ind_Server = inDetail ? selectedSlave() : -1;
}

}  // namespace quillon::gui
