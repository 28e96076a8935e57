#include "core/esi/EsiDevice.h"

#include "core/esi/EsiRead.h"

namespace quillon {

using esi_read::attribute;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

bool TDeviceType::DecodeDeviceType(pugi::xml_node element) {
  text(element, DevType);
  attribute(element, "ProductCode", ProductCode);
  attribute(element, "RevisionNo", RevisionNo);
  attribute(element, "SerialNo", SerialNo);
  return true;
}

bool TSm::Decode_Sm(pugi::xml_node element) {
  text(element, Sm);
  attribute(element, "MinSize", MinSize);
  attribute(element, "MaxSize", MaxSize);
  attribute(element, "DefaultSize", DefaultSize);
  attribute(element, "StartAddress", StartAddress);
  attribute(element, "ControlByte", ControlByte);
  attribute(element, "Enable", Enable);
  attribute(element, "OneByteMode", OneByteMode);
  attribute(element, "Virtual", Virtual_);
  attribute(element, "Watchdog", Watchdog);
  attribute(element, "OpOnly", OpOnly);
  attribute(element, "FixedAssignment", FixedAssignment);
  return true;
}

bool TFmmu::Decode_Fmmu(pugi::xml_node element) {
  text(element, Fmmu);
  attribute(element, "OpOnly", OpOnly);
  attribute(element, "Sm", Sm);
  attribute(element, "Su", Su);
  return true;
}

bool TInitCmd::DecodeInitCmd(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (is(n, "Index")) {
      text(c, Index_);
    } else if (is(n, "SubIndex")) {
      text(c, SubIndex);
    } else if (is(n, "Data")) {
      text(c, Data);
    }
  }
  return true;
}

namespace {

// Appends one init command per child InitCmd; a command whose decode fails is left out.
void readInitCmds(pugi::xml_node element, std::vector<TInitCmd>& list) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || !is(c.name(), "InitCmd")) continue;
    TInitCmd cmd;
    if (cmd.DecodeInitCmd(c)) list.push_back(std::move(cmd));
  }
}

}  // namespace

bool TCoE::DecodeCoE(pugi::xml_node element) {
  attribute(element, "SdoInfo", SdoInfo);
  attribute(element, "PdoAssign", PdoAssign);
  attribute(element, "PdoConfig", PdoConfig);
  attribute(element, "PdoUpload", PdoUpload);
  attribute(element, "CompleteAccess", CompleteAccess);
  attribute(element, "EdsFile", EdsFile);
  attribute(element, "DS402Channels", DS402Channels);
  attribute(element, "SegmentedSdo", SegmentedSdo);
  attribute(element, "DiagHistory", DiagHistory);
  attribute(element, "SdoUploadWithMaxLength", SdoUploadWithMaxLength);
  attribute(element, "TimeDistribution", TimeDistribution);
  readInitCmds(element, InitCmdList);
  return true;
}

bool TAoE::DecodeAoE(pugi::xml_node element) {
  attribute(element, "AdsRouter", AdsRouter);
  attribute(element, "GenerateOwnNetId", GenerateOwnNetId);
  attribute(element, "InitializeOwnNetId", InitializeOwnNetId);
  return true;
}

bool TMailbox::DecodeMailbox(pugi::xml_node element) {
  attribute(element, "DataLinkLayer", DataLinkLayer);
  attribute(element, "RealTimeMode", RealTimeMode);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (is(n, "AoE")) {
      AoE.emplace();
      if (!AoE->DecodeAoE(c)) AoE.reset();
    } else if (is(n, "CoE")) {
      CoE.emplace();
      if (!CoE->DecodeCoE(c)) CoE.reset();
    }
  }
  return true;
}

bool TDevice::DecodeDevice(pugi::xml_node element) {
  attribute(element, "Invisible", Invisible);
  attribute(element, "Physics", Physics);
  attribute(element, "Crc32", CRC);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    // The lists of a device keep only the items that decoded.
    if (is(n, "TxPdo")) {
      TTxPdo pdo;
      if (pdo.Decode_TxPdo(c)) TxPdo_List.push_back(std::move(pdo));
    } else if (is(n, "RxPdo")) {
      TRxPdo pdo;
      if (pdo.Decode_RxPdo(c)) RxPdo_List.push_back(std::move(pdo));
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Type")) {
      DeviceType.DecodeDeviceType(c);
    } else if (is(n, "Sm")) {
      TSm sm;
      if (sm.Decode_Sm(c)) Sm_List.push_back(std::move(sm));
    } else if (is(n, "Fmmu")) {
      TFmmu fmmu;
      if (fmmu.Decode_Fmmu(c)) Fmmu_List.push_back(std::move(fmmu));
    } else if (is(n, "Mailbox")) {
      Mailbox.DecodeMailbox(c);
    } else if (is(n, "Profile")) {
      TProfile profile;
      if (profile.Decode_Profile(c)) Profile_List.push_back(std::move(profile));
    } else if (is(n, "Slots")) {
      Slots.Decode_Slots(c);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    } else if (is(n, "URL")) {
      localised(c, URL);
    }
  }
  return true;
}

bool TModuleType::DecodeModuleType(pugi::xml_node element) {
  text(element, ModType);
  attribute(element, "ModuleIdent", ModuleIdent);
  attribute(element, "ModuleClass", ModuleClass);
  attribute(element, "ModulePdoGroup", ModulePdoGroup);
  attribute(element, "SRA_ParameterSupported", SRA_ParameterSupported);
  return true;
}

bool TModCoE::DecodeCoE(pugi::xml_node element) {
  attribute(element, "EdsFile", EdsFile);
  attribute(element, "ModuleOD", ModuleOD);
  readInitCmds(element, InitCmdList);
  return true;
}

bool TModMailbox::DecodeMailbox(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && is(c.name(), "CoE")) {
      CoE.emplace();
      if (!CoE->DecodeCoE(c)) CoE.reset();
    }
  }
  return true;
}

bool TModule::DecodeModule(pugi::xml_node element) {
  attribute(element, "Crc32", CRC);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (is(n, "TxPdo")) {
      TModuleTxPdo pdo;
      if (pdo.Decode_ModuleTxPdo(c)) ModuleTxPdo_List.push_back(std::move(pdo));
    } else if (is(n, "RxPdo")) {
      TModuleRxPdo pdo;
      if (pdo.Decode_ModuleRxPdo(c)) ModuleRxPdo_List.push_back(std::move(pdo));
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Type")) {
      ModuleType = TModuleType();
      ModuleType.DecodeModuleType(c);
    } else if (is(n, "Mailbox")) {
      Mailbox.emplace();
      if (!Mailbox->DecodeMailbox(c)) Mailbox.reset();
    }
  }
  return true;
}

}  // namespace quillon
