#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/esi/CoeObjects.h"
#include "core/esi/EsiModel.h"
#include "core/esi/InitCommands.h"
#include "core/esi/ProcessData.h"
#include "core/esi/Slots.h"

namespace quillon {

class EsiCache;

// Bounds that keep a hostile or broken file from exhausting memory or time. Real devices stay
// far below them.
inline constexpr int kMaxEsiCount = 65535;    // instances of a slot, elements of an array
inline constexpr int kMaxDataTypeDepth = 64;  // nesting of record data types
inline constexpr std::size_t kMaxDerivedItems = std::size_t{1} << 18;    // items of a derived list
inline constexpr std::size_t kMaxExpansionSteps = std::size_t{1} << 18;  // record members visited

// One EtherCAT slave of the configuration: the ESI file it comes from, the device of that file
// it is, the user's settings, the decoded ESI tree (shared with every other slave of the same
// file, never changed) and everything derived from it for the chosen device: slots, process
// data, insertable objects, CoE objects, init commands, and the PDO mapping state.
//
// A slave model is a value: copies are independent working copies of the lists and settings
// and share the read-only tree and catalogues, so copying costs only the slave's own lists.
// Pointers into the tree (a slot's Module_List) and into the catalogues (inserted objects)
// stay valid in every copy for as long as one of them holds the tree.
struct TESI_File {
  std::string ESIFileName;  // file name of the ESI file, without folder
  int DeviceIndex = -1;     // position of the chosen device in Descriptions.Devices
  bool Enable = true;       // the slave takes part in the configuration
  std::string NodeAddress;  // as typed by the user
  std::string Mnemonic;     // free description typed by the user
  std::shared_ptr<const TEtherCATInfo> EtherCATInfo;  // the decoded ESI tree
  TCOE_ObjectList COE_Objects_List;                   // ESI side shared, user fields per slave
  std::vector<TInitCmdDef> Init_Command_List;
  int SlotPdoIncrement = -1;    // the device's PDO index increment per slot PDO
  int SlotIndexIncrement = -1;  // the device's object index increment per slot PDO
  std::vector<TSlot_Def> Slots_List;
  std::vector<TPD_Def> PD_In_List;        // input objects of the device itself
  std::vector<TPD_Def> PD_Out_List;       // output objects of the device itself
  std::vector<TPD_Def> PD_In_Slot_List;   // input objects of the modules in slots
  std::vector<TPD_Def> PD_Out_Slot_List;  // output objects of the modules in slots
  TPDOMapVarList List_In_Elemnts_PDO;     // objects that can be inserted into input PDOs
  TPDOMapVarList List_Out_Elemnts_PDO;    // objects that can be inserted into output PDOs
  // The PDO mapping state of this slave, one per TxPdo (inputs) and RxPdo (outputs) of the
  // chosen device, in the device's order. Built by Prepare_ProcessDataLists.
  std::vector<TPdoMapState> TxPdo_Map;
  std::vector<TPdoMapState> RxPdo_Map;
  // A slave of a saved configuration that could not be rebuilt (its ESI file is missing or
  // no longer decodes, or its device is gone): its EtherCAT_Device element exactly as it was
  // read, written back unchanged. Such a slave keeps ESIFileName, DeviceIndex, Enable,
  // NodeAddress and Mnemonic for showing and has no tree and no lists. Empty for every other.
  std::string Unresolved_Element;
  bool Unresolved() const { return !Unresolved_Element.empty(); }

  // ---- loading ----

  // Reads the ESI file `ESI_File`; module description files it names are looked for in
  // `OriginPath`. With a cache, a file that was decoded before (same path, size and
  // modification time) is not decoded again: its tree is shared. True when the file was read
  // and its root EtherCATInfo has content. A missing file changes nothing. Never throws.
  bool DecodeESI(const std::filesystem::path& ESI_File, const std::filesystem::path& OriginPath,
                 EsiCache* cache = nullptr);
  // The number of devices of the decoded file (0 without a tree or without Descriptions).
  int DeviceCount() const;
  // The chosen device (DeviceIndex), or null when there is none.
  const TDevice* Device() const;
  // Builds every derived list for the chosen device: Prepare_Slots, Prepare_ProcessDataLists,
  // Prepare_COE_Objects, Prepare_Init_Command, in this order. False (nothing built) without
  // a decoded tree or a valid DeviceIndex, or when memory ran out. Never throws. Every
  // derived list is built from scratch: preparing a prepared slave again gives the same lists.
  bool PrepareDevice();

  // ---- slots ----

  void Prepare_Slots();
  // The number of instances of all slots.
  int Get_InstanceSlot_Number() const;
  // The slot that holds instance number `InstanceIndex` (counted over all slots); `Instance`
  // becomes its position within the slot. -1 (and Instance 0) beyond the last instance.
  int Get_Slot_by_Instance_Index(int InstanceIndex, int& Instance) const;
  // The first module of the catalogue whose ModuleIdent is exactly `ModuleIdent`.
  const TModule* GetModuleByModuleIdent(const std::string& ModuleIdent) const;
  // The first module whose ModuleIdent (ModIdent true) or ModuleClass (false) is exactly `Name`.
  const TModule* GetModuleByName(const std::string& Name, bool ModIdent) const;

  // ---- process data ----

  void Prepare_ProcessDataLists();
  void Delete_List_PDO_In();
  void Delete_List_PDO_Out();
  // Appends one object per mapped TxPdo (RxPdo) to PD_In_List (PD_Out_List), built from the
  // current mapping state: entries not Removed, then the inserted objects.
  void Create_List_PDO_In();
  void Create_List_PDO_Out();
  int GetPDInputEntryNum(bool WithSlots) const;
  int GetPDOutputEntryNum(bool WithSlots) const;
  // Adds to the catalogues what one dictionary value of type `DataType` contributes.
  void SalvaListePDOMapping(const std::string& Name, const std::string& Index,
                            const std::string& SubInd, const std::string& DataType,
                            const std::string& BitSize, const std::string& FlagPDO);
  bool IsPDOConfigurable() const { return true; }

  // ---- CoE objects and init commands ----

  void Prepare_COE_Objects();
  // Appends the CoE objects that one value of `app_DataType` contributes.
  void Prepare_COE_Objects_DataType(const TProfile& app_Profile, const TDicDataType& app_DataType,
                                    const std::string& Index_, const std::string& SubIndex,
                                    const std::string& Name, const std::string& BitSize,
                                    const std::string& BitOffset, const std::string& Access);
  // Rebuilds Init_Command_List: the commands of the modules in the slots, then the device's.
  void Prepare_Init_Command();
  bool Clear_Init_Command();

  // ---- slot process data maintenance ----

  // Removes the process data objects of one instance from both slot lists.
  bool Delete_PD_Slot(int SlotNum, int InstanceNum);
  // Inserts the process data objects of module `NameModule` for one instance into both slot
  // lists, keeping them ordered by slot and instance; indexes unshifted until CalcNewIndex.
  bool Add_PD_Slot(int SlotNum, int InstanceNum, const std::string& NameModule);
  // Where Add_PD_Slot inserts: the first object after the instance, or -1 (append).
  void GetStartIndexSlotPD(int SlotNum, int InstanceNum, int& IndIn, int& IndOut) const;
  // Recomputes the Index of every slot object and entry from its OrigIndex.
  void CalcNewIndex();

 private:
  // The state of one expansion of dictionary values: the record types being expanded (a type
  // met again there refers to itself) and the steps taken so far.
  struct Expansion {
    std::vector<const TDicDataType*> path;
    std::size_t steps = 0;
    bool enter(const TDicDataType* type);
    void leave() { path.pop_back(); }
  };
  void SalvaListePDOMapping(const std::string& Name, const std::string& Index,
                            const std::string& SubInd, const std::string& DataType,
                            const std::string& BitSize, const std::string& FlagPDO,
                            Expansion& expansion);
  void Prepare_COE_Objects_DataType(const TProfile& app_Profile, const TDicDataType& app_DataType,
                                    const std::string& Index_, const std::string& SubIndex,
                                    const std::string& Name, const std::string& BitSize,
                                    const std::string& BitOffset, const std::string& Access,
                                    Expansion& expansion, bool treeTexts);
  void ensureMapState();
};

}  // namespace quillon
