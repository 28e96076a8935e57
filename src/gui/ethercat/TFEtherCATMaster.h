#pragma once

#include <string>
#include <vector>

#include "core/esi/EsiCache.h"
#include "core/esi/EsiFile.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/ethercat/EtherCatEditorOps.h"
#include "core/ethercat/ExchangeFindings.h"
#include "core/files/ContentFingerprint.h"
#include "gui/common/BackgroundRunner.h"
#include "gui/common/DialogFrame.h"

class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace quillon::gui {

class CoeObjectModel;
class DeviceGridModel;
class EditGrid;
class FilterBox;
class FilterProxy;
class ProcessDataModel;
class TFEtherCATMaster_ExchangeArray;
class TFEtherCATMaster_PDO_Mapping;
class TFEtherCATMaster_Place;
class TFEtherCATMaster_SelectDev;
class TFEtherCATMaster_Slots;
class TFCatalogue;

// Step 3, "EtherCAT Set Access": the line of EtherCAT slaves the gateway drives as EtherCAT
// master. The user adds slaves from their ESI files, orders, enables and removes them, gives
// each a node address and a description, chooses slot modules and the PDO mapping, and
// places every process data entry and CoE object in the gateway's exchange array. Every
// showing starts from the saved EtherCAT_Master.xml; "OK" checks the whole line and writes
// it, "Cancel" discards the changes after asking whether to save them.
// The window can be resized (the grids take the room); filter boxes narrow the process data
// and CoE grids without changing what is stored. Keys on the device grid: Delete asks to
// remove the selected slave, Ctrl+Up / Ctrl+Down move it.
class TFEtherCATMaster : public DialogFrame {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 1150;
  static constexpr int kClientHeight = 660;

  TFEtherCATMaster(AppState& state, Services& services, QWidget* parent);
  ~TFEtherCATMaster() override;

  // The dialogs the editor opens, created after it.
  void setDialogs(TFEtherCATMaster_SelectDev* selectDev, TFEtherCATMaster_Slots* slotEditor,
                  TFEtherCATMaster_PDO_Mapping* pdoMapping);

  void Set_Lang() override;
  // Creates the project's ESI_Files folder, then reloads the slave line from the document
  // (on a worker thread; a long read shows its progress, and its Cancel leaves the editor
  // closed with nothing changed).
  void FormShow() override;

  void Show_Data();
  void Show_Devices();
  void Show_ProcessData();
  void Show_CoE();
  void Show_Button();

  void Add_EtherCAT_Slave();
  // "Add from Catalogue…": the device chosen in the catalogue, added as "Add" adds it.
  void Add_From_Catalogue();
  void Remove_EtherCAT_Slave();
  void EtherCAT_Slave_Move_Up();
  void EtherCAT_Slave_Move_Down();
  void PDO_Mapping_Config();
  void Slots_Config();
  void Btn_OKClick();
  // The exchange-array workbench: "Place…" places the data of the line (dialog
  // PlaceDialog), "Exchange Array" shows the map (dialog ExchangeArrayDialog), "Export I/O
  // List…" saves the I/O list as CSV.
  void Place_Data();
  void Show_Exchange_Array();
  void Export_IO_List();
  // Selects the slave, tab and grid of `place` and puts the current cell there.
  void showCell(const CheckFailurePlace& place);

  // True when the line differs from what the editor loaded (any field, the list, the PDO
  // mapping, the slots): what OK would write is not what the document held.
  bool hasUnsavedChanges() const;
  // Cancel, Escape and the window's close box: with unsaved changes asks whether to save them
  // (Yes: OK with its check, No: discard, Cancel: stay); without, closes at once.
  void reject() override;

  // The position in DevList of the slave of the selected row of the device grid, or -1.
  int selectedSlave() const;
  // Selects the row of slave `slave` in the device grid.
  void selectSlave(int slave);

  std::vector<TESI_File> DevList;
  // The slave whose detail grids have the input focus, -1 while none has it.
  int Ind_Server = -1;
  // Header hints of the four grids: entry k is the hint of column k+1.
  std::vector<std::string> ECATM_Dev;
  std::vector<std::string> ECATM_PD_In;
  std::vector<std::string> ECATM_PD_Out;
  std::vector<std::string> ECATM_CoE;

  QLabel* LEtherCATMaster_Device_List_Title = nullptr;
  EditGrid* EtherCAT_Devices = nullptr;
  QPushButton* Btn_Add_EtherCAT_Slave = nullptr;
  QPushButton* Btn_Add_From_Catalogue = nullptr;
  TFCatalogue* catalogue = nullptr;  // created when first used
  QPushButton* Btn_Delete_EtherCAT_Slave = nullptr;
  QPushButton* Btn_Slots_Conf_EtherCAT_Slave = nullptr;
  QPushButton* Btn_Move_Up = nullptr;
  QPushButton* Btn_Move_Down = nullptr;
  QPushButton* Btn_PDO_Mapping_EtherCAT_Slave = nullptr;
  QPushButton* Btn_Place = nullptr;
  QPushButton* Btn_Exchange_Array = nullptr;
  QPushButton* Btn_Export_IO_List = nullptr;
  TFEtherCATMaster_Place* PlaceDialog = nullptr;
  TFEtherCATMaster_ExchangeArray* ExchangeArrayDialog = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTabWidget* PC_EtherCATMaster_PD_COE = nullptr;
  QWidget* TS_EtherCATMaster_Process_Data = nullptr;
  QLabel* LEtherCATMaster_Process_Data_Title = nullptr;
  QTabWidget* PC_EtherCATMaster_Process_Data = nullptr;
  QWidget* TS_EtherCATMaster_Process_Data_Input = nullptr;
  QWidget* TS_EtherCATMaster_Process_Data_Output = nullptr;
  EditGrid* ACG_EtherCATM_PD_Input = nullptr;
  EditGrid* ACG_EtherCATM_PD_Output = nullptr;
  QWidget* TS_EtherCATMaster_COE_Object = nullptr;
  QLabel* LEtherCATMaster_COE_Object_Title = nullptr;
  EditGrid* ACG_EtherCATM_COE_Object = nullptr;
  // Filter boxes: one over both process data grids, one over the CoE grid.
  QLineEdit* E_Filter_Process_Data = nullptr;
  QLabel* L_Filter_Process_Data_Count = nullptr;
  QLineEdit* E_Filter_CoE = nullptr;
  QLabel* L_Filter_CoE_Count = nullptr;

  // The decoded ESI files of this run, so reopening the editor or adding a file used before
  // does not decode it again.
  EsiCache esiCache;
  // The document could not be read whole when the editor opened: OK never writes it.
  bool ReadOnly = false;

 private:
  void setUpGrids();
  // Asks what to do with an ESI file whose name is taken in ESI_Files by another content.
  SameNameChoice askSameName(const std::string& fileName, int users);
  void commitOpenEditors();
  // The progress window's texts for the long operation `label` (a message number).
  ProgressTexts progressTexts(int label) const;
  // The window a progress window belongs to: the editor, or its parent before it shows.
  QWidget* progressParent();
  // Says why the document opened read-only, or which ESI files are missing.
  void reportUnreadable(const ConfigurationRead& read);
  void focusChanged(QWidget* now);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The device grid's buttons, top to bottom, in the order they are built and named.
  void buildDeviceButtons(QWidget* parent, QVBoxLayout& column);

  DeviceGridModel* deviceModel_ = nullptr;
  ProcessDataModel* inputModel_ = nullptr;
  ProcessDataModel* outputModel_ = nullptr;
  CoeObjectModel* coeModel_ = nullptr;
  FilterProxy* inputProxy_ = nullptr;
  FilterProxy* outputProxy_ = nullptr;
  FilterProxy* coeProxy_ = nullptr;
  FilterBox* inputFilter_ = nullptr;
  FilterBox* outputFilter_ = nullptr;
  FilterBox* coeFilter_ = nullptr;
  TFEtherCATMaster_SelectDev* selectDev_ = nullptr;
  TFEtherCATMaster_Slots* slots_ = nullptr;
  TFEtherCATMaster_PDO_Mapping* pdoMapping_ = nullptr;
  // The line as loaded, in the form OK writes it.
  ContentFingerprint loadedFingerprint_;
};

}  // namespace quillon::gui
