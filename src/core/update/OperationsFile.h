#pragma once

#include <filesystem>
#include <string>

namespace quillon {

// What the gateway's updater is asked to send, by the item index of the update dialog's list.
enum UpdateChoice : int {
  kUpdateFirmwareAndConfiguration = 0,  // firmware, general parameters, EtherCAT master
  kUpdateFirmware = 1,                  // firmware only
  kUpdateConfiguration = 2,             // general parameters and EtherCAT master
};

// True for the three choices above.
constexpr bool isUpdateChoice(int choice) {
  return choice >= kUpdateFirmwareAndConfiguration && choice <= kUpdateConfiguration;
}

// Everything the operations file depends on.
struct UpdateOperations {
  std::string ipAddress;  // the gateway's address as typed (IP_Address_Dev)
  int choice = kUpdateFirmwareAndConfiguration;
  bool readBack = true;               // the updater reads every memory area back
  std::filesystem::path masterDir;    // holds the gateway firmware SimX9T40.sim
  std::filesystem::path projectPath;  // holds bin/bank1.bin and bin/bank2.bin
};

// The name of the operations file the updater reads from the program folder.
inline constexpr const char* kOperationsFileName = "Ethernet_Update.xml";
// The firmware file the updater sends, installed in the MASTER folder with the program.
inline constexpr const char* kFirmwareFileName = "SimX9T40.sim";

// The updater beside the program (Ethernet_Update.exe on Windows).
std::filesystem::path updaterPath(const std::filesystem::path& exeDir);

// The operations file `Ethernet_Update.xml` as text: plain XML without declaration or
// attributes. Root `Ethernet_Update` with the connection data of the gateway's boot loader and
// one `Operation` per memory area, in the order firmware (sent to 0x8000), general parameters
// (bank1.bin to 0x07000), EtherCAT master (bank2.bin to 0x80000), as far as the choice
// includes them; the last operation tells the gateway to start its application afterwards.
std::string operationsFileText(const UpdateOperations& operations);

// Writes the operations file to `file`, replacing any earlier one, atomically. False when it
// cannot be written; `error` (when given) receives a short reason.
bool Compile_XML_Parameter_New_Boot(const std::filesystem::path& file,
                                    const UpdateOperations& operations,
                                    std::string* error = nullptr);

}  // namespace quillon
