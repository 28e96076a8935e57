/*
 * Derives every project document path from one project folder. The other protocols' file names
 * come from a fixed list that is built once. Set_Files joins those names and the fixed documents
 * onto the folder, so a project's paths change only when Set_Files is called again with a new
 * folder.
 */
#include "core/shell/ProjectFiles.h"

namespace quillon {

const std::vector<std::string>& otherProtocolDocumentNames() {
  // A function-local static, built on the first call and shared by every later caller; the order
  // of the names is the order of otherProtocolDocuments.
  static const std::vector<std::string> names = {"ModbusM_SetAccess.xml",
                                                 "ModbusTCPM_SetAccess.xml",
                                                 "BACnet_Master_Access.xml",
                                                 "BACnet_Slave.xml",
                                                 "CAN_Rec_Frames.xml",
                                                 "CAN_Send_Frames.xml",
                                                 "SDO_Server_CANopen.xml",
                                                 "SDO_Client_CANopen.xml",
                                                 "PDO_CANopen.xml",
                                                 "DNETM_Net.xml",
                                                 "DNETM_DefOff.xml",
                                                 "DMX_Default_Values.xml",
                                                 "IEC_61850_Client.xml",
                                                 "TLS_Known_Cert.xml",
                                                 "IEC61850_Variables.xml",
                                                 "J1939_Rec_Frames.xml",
                                                 "J1939_Send_Frames.xml",
                                                 "MQTT_Set_Topic.xml",
                                                 "NMEA_Rec_Frames.xml",
                                                 "NMEA_Send_Frames.xml",
                                                 "OPC_UA_Client.xml",
                                                 "OPC_UA_Server.xml",
                                                 "SNMP_Manager.xml",
                                                 "SNMP_Trap.xml",
                                                 "EtherNetIP_Master_Rules.xml",
                                                 "S7_Protocol.xml"};
  return names;
}

ProjectFiles Set_Files(const std::filesystem::path& projectPath) {
  ProjectFiles files;
  // Joining onto an empty path would give relative paths such as "ParGen.xml" that resolve against
  // the current directory, so no project yields all-empty paths instead.
  if (projectPath.empty()) return files;
  files.ParGen = projectPath / "ParGen.xml";
  files.EtherCAT_Master = projectPath / "EtherCAT_Master.xml";
  files.ESI_Files = projectPath / "ESI_Files";
  // Both image files sit in the "bin" folder that createNewProject makes.
  files.Bank1 = projectPath / "bin" / "bank1.bin";
  files.Bank2 = projectPath / "bin" / "bank2.bin";
  // Appended in list order, so entry i of otherProtocolDocuments belongs to name i of
  // otherProtocolDocumentNames.
  for (const std::string& name : otherProtocolDocumentNames()) {
    files.otherProtocolDocuments.push_back(projectPath / name);
  }
  return files;
}

}  // namespace quillon
