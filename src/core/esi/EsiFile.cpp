#include "core/esi/EsiFile.h"

#include <system_error>

#include "core/esi/EsiCache.h"

namespace quillon {

bool TESI_File::DecodeESI(const std::filesystem::path& ESI_File,
                          const std::filesystem::path& OriginPath, EsiCache* cache) {
  try {
    std::error_code error;
    // Only a file counts: a folder of that name is as good as no file at all.
    if (!std::filesystem::is_regular_file(ESI_File, error)) return false;
    ESIFileName = ESI_File.filename().string();
    const EsiDecoded decoded =
        cache ? cache->get(ESI_File, OriginPath) : decodeEsiTree(ESI_File, OriginPath);
    EtherCATInfo = decoded.tree;
    return decoded.ok;
  } catch (const std::exception&) {
    return false;
  }
}

int TESI_File::DeviceCount() const {
  return EtherCATInfo ? static_cast<int>(EtherCATInfo->DeviceCount()) : 0;
}

const TDevice* TESI_File::Device() const {
  return EtherCATInfo ? EtherCATInfo->Device(DeviceIndex) : nullptr;
}

bool TESI_File::PrepareDevice() {
  if (!Device()) return false;
  try {
    // Built from scratch, so that preparing a prepared slave again never doubles a list.
    Slots_List.clear();
    PD_In_List.clear();
    PD_Out_List.clear();
    PD_In_Slot_List.clear();
    PD_Out_Slot_List.clear();
    List_In_Elemnts_PDO = TPDOMapVarList();
    List_Out_Elemnts_PDO = TPDOMapVarList();
    TxPdo_Map.clear();
    RxPdo_Map.clear();
    COE_Objects_List = TCOE_ObjectList();
    Init_Command_List.clear();
    Prepare_Slots();
    Prepare_ProcessDataLists();
    Prepare_COE_Objects();
    Prepare_Init_Command();
  } catch (const std::exception&) {
    return false;  // out of memory: the lists stay as far as they were built
  }
  return true;
}

}  // namespace quillon
