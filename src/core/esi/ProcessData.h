#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Process data as the gateway uses it: the PDOs of a slave with their entries, each entry
// given a place in the gateway's exchange array by the user, and the objects of the slave's
// dictionary that can be inserted into a PDO.
namespace quillon {

// One entry of a process data object.
struct TPD_Entry_Def {
  std::string OrigIndex;  // object index as the ESI file (or the inserted object) writes it
  std::string Index;      // object index in use: differs from OrigIndex only for slot modules
  std::string SubIndex;
  std::string Name;
  std::string Datatype;  // BOOL, UINT, ...
  std::string Bit_Len;
  std::string Position;  // user: byte position in the gateway's exchange array
  std::string StartBit;  // user: first bit within that byte
  std::string Mnemonic;  // user: free description
};

// One process data object: a PDO of the device, or of a module placed in a slot.
struct TPD_Def {
  bool Is_Slot = false;
  int Slot_No = -1;          // slot position; -1 for objects of the device itself
  int Slot_InstanceNo = -1;  // instance of that slot; -1 for objects of the device itself
  int Fixed = 0;             // 1 when the ESI marks the PDO's content as fixed
  int Mandatory = 0;         // 1 when the ESI marks the PDO as mandatory
  std::string OrigIndex;     // the PDO's index as the ESI file writes it
  std::string Index;         // the PDO's index in use
  std::string Name;
  std::vector<TPD_Entry_Def> Entry_List;
};

// An object of the dictionary that can be inserted into a PDO.
struct TPDOMapVar {
  std::string Name;
  std::string Index_;
  std::string SubIndex;
  std::string DataType;
  std::string BitSize;
};

// A catalogue of insertable objects. It is built once per slave model and never changes
// afterwards, so it is shared, read-only, by every copy of the model (and by the models of
// the same file and device): copies are cheap, and an inserted object (a pointer into the
// catalogue, see TPdoMapState) stays valid and keeps its identity in every copy.
class TPDOMapVarList {
 public:
  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  const TPDOMapVar& operator[](std::size_t i) const { return (*items_)[i]; }
  const TPDOMapVar& back() const { return items_->back(); }
  std::vector<TPDOMapVar>::const_iterator begin() const { return items().begin(); }
  std::vector<TPDOMapVar>::const_iterator end() const { return items().end(); }
  const std::vector<TPDOMapVar>& items() const;

  // The position of `item` in this catalogue, or -1 when it is not one of its objects.
  int indexOf(const TPDOMapVar* item) const;

  // Appends an object while the catalogue is built. Copies that shared the catalogue keep
  // theirs unchanged (and the objects they refer to stay valid); only this list changes.
  void push_back(TPDOMapVar item);
  void clear() { items_.reset(); }

  // Shares `items` as this catalogue.
  void share(std::shared_ptr<const std::vector<TPDOMapVar>> items) { items_ = std::move(items); }
  const std::shared_ptr<const std::vector<TPDOMapVar>>& shared() const { return items_; }

 private:
  std::shared_ptr<const std::vector<TPDOMapVar>> items_;
};

// The state a slave keeps for one ESI entry of a device PDO.
struct TEntryMapState {
  bool Removed = false;  // the user took the entry out of its PDO
  bool App_Rem = false;  // the PDO mapping editor's working copy of Removed
};

// The mapping state a slave keeps for one PDO of its device (TxPdo or RxPdo, same position as
// in the device's list). The ESI description of the PDO is shared by every slave of the file;
// what the user chose for this slave lives here.
struct TPdoMapState {
  bool PDO_Map_Select = false;      // the PDO is part of the slave's process data
  bool App_PDO_Map_Select = false;  // the PDO mapping editor's working copy
  // Objects of the catalogue of the same direction that the user inserted, in order; they
  // belong to the catalogue (List_In_Elemnts_PDO or List_Out_Elemnts_PDO), not to this list.
  std::vector<const TPDOMapVar*> List_AddPDO;
  std::vector<const TPDOMapVar*> List_AppAddPDO;  // the editor's working copy
  // One per entry of the PDO's EntryList.
  std::vector<TEntryMapState> EntryList;

  // The PDO's entry count in the editor's working state: entries not App_Rem, plus the
  // objects of List_AppAddPDO.
  int GetPDOCount() const;
};

}  // namespace quillon
