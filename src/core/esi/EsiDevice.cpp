/*
 * Decodes the device-level elements of an ESI file into the model. Each Decode method copies the
 * attributes it knows into text fields as written, ignores the others, and reads known child
 * elements into nested items or lists. List items go through appendDecoded or readInitCmds, so
 * only items whose decode returns true remain. Optional parts are emplaced and reset when their
 * decode fails. TDevice gathers its PDO nodes during the child walk and decodes them together with
 * esi_read::decodeAll afterwards.
 */
#include "core/esi/EsiDevice.h"

#include "core/esi/EsiRead.h"

namespace quillon {

using esi_read::forEachAttribute;
using esi_read::forEachChild;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

// The element's own text becomes DevType; unknown attributes are ignored, and the decode always
// succeeds.
bool TDeviceType::DecodeDeviceType(pugi::xml_node element) {
  text(element, DevType);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "ProductCode")) {
      ProductCode = v;
    } else if (is(n, "RevisionNo")) {
      RevisionNo = v;
    } else if (is(n, "SerialNo")) {
      SerialNo = v;
    }
  });
  return true;
}

// Every value is kept as the raw attribute text, with no check or conversion.
bool TSm::Decode_Sm(pugi::xml_node element) {
  text(element, Sm);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "MinSize")) {
      MinSize = v;
    } else if (is(n, "MaxSize")) {
      MaxSize = v;
    } else if (is(n, "DefaultSize")) {
      DefaultSize = v;
    } else if (is(n, "StartAddress")) {
      StartAddress = v;
    } else if (is(n, "ControlByte")) {
      ControlByte = v;
    } else if (is(n, "Enable")) {
      Enable = v;
    } else if (is(n, "OneByteMode")) {
      OneByteMode = v;
    } else if (is(n, "Virtual")) {
      Virtual_ = v;
    } else if (is(n, "Watchdog")) {
      Watchdog = v;
    } else if (is(n, "OpOnly")) {
      OpOnly = v;
    } else if (is(n, "FixedAssignment")) {
      FixedAssignment = v;
    }
  });
  return true;
}

bool TFmmu::Decode_Fmmu(pugi::xml_node element) {
  text(element, Fmmu);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "OpOnly")) {
      OpOnly = v;
    } else if (is(n, "Sm")) {
      Sm = v;
    } else if (is(n, "Su")) {
      Su = v;
    }
  });
  return true;
}

// A child that is absent leaves its field as it was.
bool TInitCmd::DecodeInitCmd(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "Index")) {
      text(c, Index_);
    } else if (is(n, "SubIndex")) {
      text(c, SubIndex);
    } else if (is(n, "Data")) {
      text(c, Data);
    }
  });
  return true;
}

namespace {

// Appends one init command per child InitCmd; a command whose decode fails is left out.
void readInitCmds(pugi::xml_node element, std::vector<TInitCmd>& list) {
  forEachChild(element, [&list](pugi::xml_node c, const char* n) {
    if (!is(n, "InitCmd")) return;
    TInitCmd cmd;
    if (cmd.DecodeInitCmd(c)) list.push_back(std::move(cmd));
  });
}

// Decodes a child into a new item of `list`, which keeps it only when its decode succeeds.
template <typename Item, typename Decode>
void appendDecoded(std::vector<Item>& list, pugi::xml_node c, Decode decode) {
  // The item is built in place in the list and popped again when its decode fails, leaving the
  // list unchanged; `item` is not used after the pop.
  Item& item = list.emplace_back();
  if (!(item.*decode)(c)) list.pop_back();
}

}  // namespace

// Attributes first, then any InitCmd children.
bool TCoE::DecodeCoE(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "SdoInfo")) {
      SdoInfo = v;
    } else if (is(n, "PdoAssign")) {
      PdoAssign = v;
    } else if (is(n, "PdoConfig")) {
      PdoConfig = v;
    } else if (is(n, "PdoUpload")) {
      PdoUpload = v;
    } else if (is(n, "CompleteAccess")) {
      CompleteAccess = v;
    } else if (is(n, "EdsFile")) {
      EdsFile = v;
    } else if (is(n, "DS402Channels")) {
      DS402Channels = v;
    } else if (is(n, "SegmentedSdo")) {
      SegmentedSdo = v;
    } else if (is(n, "DiagHistory")) {
      DiagHistory = v;
    } else if (is(n, "SdoUploadWithMaxLength")) {
      SdoUploadWithMaxLength = v;
    } else if (is(n, "TimeDistribution")) {
      TimeDistribution = v;
    }
  });
  readInitCmds(element, InitCmdList);
  return true;
}

bool TAoE::DecodeAoE(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "AdsRouter")) {
      AdsRouter = v;
    } else if (is(n, "GenerateOwnNetId")) {
      GenerateOwnNetId = v;
    } else if (is(n, "InitializeOwnNetId")) {
      InitializeOwnNetId = v;
    }
  });
  return true;
}

bool TMailbox::DecodeMailbox(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "DataLinkLayer")) {
      DataLinkLayer = v;
    } else if (is(n, "RealTimeMode")) {
      RealTimeMode = v;
    }
  });
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "AoE")) {
      // emplace replaces an earlier AoE, so a repeated element keeps only the last one.
      AoE.emplace();
      if (!AoE->DecodeAoE(c)) AoE.reset();
    } else if (is(n, "CoE")) {
      CoE.emplace();
      if (!CoE->DecodeCoE(c)) CoE.reset();
    }
  });
  return true;
}

bool TDevice::DecodeDevice(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "Invisible")) {
      Invisible = v;
    } else if (is(n, "Physics")) {
      Physics = v;
    } else if (is(n, "Crc32")) {
      CRC = v;
    }
  });
  // The lists of a device keep only the items that decoded. The PDOs, the bulk of a device,
  // are gathered first so their lists are sized once.
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> txPdos;
  // thread_local vectors keep nodes from the previous device on this thread, so they are cleared
  // first.
  txPdos.clear();
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> rxPdos;
  rxPdos.clear();
  forEachChild(element, [&](pugi::xml_node c, const char* n) {
    // Dispatching on the first letter compares most children with one or two names; an empty name
    // has '\0' there and falls to default.
    switch (n[0]) {
      case 'T':
        if (is(n, "TxPdo")) {
          txPdos.push_back(c);
        } else if (is(n, "Type")) {
          // A repeated Type decodes over the same DeviceType, so fields it lacks keep the earlier
          // values.
          DeviceType.DecodeDeviceType(c);
        }
        break;
      case 'R':
        if (is(n, "RxPdo")) rxPdos.push_back(c);
        break;
      case 'N':
        if (is(n, "Name")) localised(c, Name);
        break;
      case 'S':
        if (is(n, "Sm")) {
          appendDecoded(Sm_List, c, &TSm::Decode_Sm);
        } else if (is(n, "Slots")) {
          // Slots is decoded in place; a repeated element decodes over it.
          Slots.Decode_Slots(c);
        }
        break;
      case 'F':
        if (is(n, "Fmmu")) appendDecoded(Fmmu_List, c, &TFmmu::Decode_Fmmu);
        break;
      case 'M':
        if (is(n, "Mailbox")) Mailbox.DecodeMailbox(c);
        break;
      case 'P':
        if (is(n, "Profile")) appendDecoded(Profile_List, c, &TProfile::Decode_Profile);
        break;
      case 'C':
        if (is(n, "Comment")) localised(c, Comment);
        break;
      case 'U':
        if (is(n, "URL")) localised(c, URL);
        break;
      default:
        break;
    }
  });
  // PDOs are decoded after every other child, wherever they stand in the file.
  esi_read::decodeAll(txPdos, TxPdo_List, &TTxPdo::Decode_TxPdo, false);
  esi_read::decodeAll(rxPdos, RxPdo_List, &TRxPdo::Decode_RxPdo, false);
  // Always true, whatever parts failed to decode.
  return true;
}

bool TModuleType::DecodeModuleType(pugi::xml_node element) {
  text(element, ModType);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "ModuleIdent")) {
      ModuleIdent = v;
    } else if (is(n, "ModuleClass")) {
      ModuleClass = v;
    } else if (is(n, "ModulePdoGroup")) {
      ModulePdoGroup = v;
    } else if (is(n, "SRA_ParameterSupported")) {
      SRA_ParameterSupported = v;
    }
  });
  return true;
}

bool TModCoE::DecodeCoE(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "EdsFile")) {
      EdsFile = v;
    } else if (is(n, "ModuleOD")) {
      ModuleOD = v;
    }
  });
  // As for the device's CoE: attributes, then InitCmd children.
  readInitCmds(element, InitCmdList);
  return true;
}

bool TModMailbox::DecodeMailbox(pugi::xml_node element) {
  // Only CoE children are read.
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "CoE")) {
      CoE.emplace();
      if (!CoE->DecodeCoE(c)) CoE.reset();
    }
  });
  return true;
}

bool TModule::DecodeModule(pugi::xml_node element) {
  // Crc32 is the only attribute read.
  if (const pugi::xml_attribute crc = element.attribute("Crc32")) CRC = crc.value();
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "TxPdo")) {
      appendDecoded(ModuleTxPdo_List, c, &TModuleTxPdo::Decode_ModuleTxPdo);
    } else if (is(n, "RxPdo")) {
      appendDecoded(ModuleRxPdo_List, c, &TModuleRxPdo::Decode_ModuleRxPdo);
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Type")) {
      // Reset first, so a repeated Type leaves no fields from an earlier one.
      ModuleType = TModuleType();
      ModuleType.DecodeModuleType(c);
    } else if (is(n, "Mailbox")) {
      Mailbox.emplace();
      // A mailbox whose decode fails leaves the module without one.
      if (!Mailbox->DecodeMailbox(c)) Mailbox.reset();
    }
  });
  return true;
}

}  // namespace quillon
