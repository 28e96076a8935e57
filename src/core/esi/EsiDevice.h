#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/esi/EsiDictionary.h"
#include "core/esi/EsiPdo.h"
#include "core/esi/EsiSlots.h"

// One device description of an ESI file, and the modules that can be plugged into its slots.
namespace quillon {

// The identity of a device (element `Type` of a device).
struct TDeviceType {
  std::string DevType;  // the element's text
  std::string ProductCode;
  std::string RevisionNo;
  std::string SerialNo;

  bool DecodeDeviceType(pugi::xml_node element);
};

// A sync manager.
struct TSm {
  std::string Sm;  // the element's text: MBoxOut, MBoxIn, Outputs, Inputs
  std::string MinSize;
  std::string MaxSize;
  std::string DefaultSize;
  std::string StartAddress;
  std::string ControlByte;
  std::string Enable;
  std::string OneByteMode;
  std::string Virtual_;
  std::string Watchdog;
  std::string OpOnly;
  std::string FixedAssignment;

  bool Decode_Sm(pugi::xml_node element);
};

struct TFmmu {
  std::string Fmmu;  // the element's text
  std::string OpOnly;
  std::string Sm;
  std::string Su;

  bool Decode_Fmmu(pugi::xml_node element);
};

// A CoE init command, sent to the slave while it is brought up.
struct TInitCmd {
  std::string Index_;
  std::string SubIndex;
  std::string Data;  // the value as hexadecimal byte text

  bool DecodeInitCmd(pugi::xml_node element);
};

// The CoE protocol of a device's mailbox. A device has CoE exactly when its mailbox has one.
struct TCoE {
  std::string SdoInfo;
  std::string PdoAssign;
  std::string PdoConfig;
  std::string PdoUpload;
  std::string CompleteAccess;
  std::string EdsFile;
  std::string DS402Channels;
  std::string SegmentedSdo;
  std::string DiagHistory;
  std::string SdoUploadWithMaxLength;
  std::string TimeDistribution;
  std::vector<TInitCmd> InitCmdList;

  bool DecodeCoE(pugi::xml_node element);
};

struct TAoE {
  std::string AdsRouter;
  std::string GenerateOwnNetId;
  std::string InitializeOwnNetId;

  bool DecodeAoE(pugi::xml_node element);
};

// A device's mailbox; empty when the device has none.
struct TMailbox {
  std::string DataLinkLayer;
  std::string RealTimeMode;
  std::optional<TAoE> AoE;
  std::optional<TCoE> CoE;

  bool DecodeMailbox(pugi::xml_node element);
};

struct TDevice {
  std::string Invisible;
  std::string Physics;
  std::string CRC;  // attribute Crc32
  std::string Name;
  std::string Comment;
  std::string URL;
  TDeviceType DeviceType;
  TSlots Slots;
  TMailbox Mailbox;
  std::vector<TSm> Sm_List;
  std::vector<TFmmu> Fmmu_List;
  std::vector<TProfile> Profile_List;
  std::vector<TRxPdo> RxPdo_List;  // outputs: master to slave
  std::vector<TTxPdo> TxPdo_List;  // inputs: slave to master

  bool DecodeDevice(pugi::xml_node element);
};

// The identity of a module (element `Type` of a module).
struct TModuleType {
  std::string ModType;      // the element's text
  std::string ModuleIdent;  // the ident by which slots name the module
  std::string ModuleClass;
  std::string ModulePdoGroup;
  std::string SRA_ParameterSupported;

  bool DecodeModuleType(pugi::xml_node element);
};

struct TModCoE {
  std::string EdsFile;
  std::string ModuleOD;
  std::vector<TInitCmd> InitCmdList;

  bool DecodeCoE(pugi::xml_node element);
};

struct TModMailbox {
  std::optional<TModCoE> CoE;

  bool DecodeMailbox(pugi::xml_node element);
};

// A module that can be placed in a slot.
struct TModule {
  std::string CRC;  // attribute Crc32
  std::string Name;
  TModuleType ModuleType;
  std::optional<TModMailbox> Mailbox;
  std::vector<TModuleRxPdo> ModuleRxPdo_List;
  std::vector<TModuleTxPdo> ModuleTxPdo_List;

  bool DecodeModule(pugi::xml_node element);
};

}  // namespace quillon
