/*
 * Produces the gateway updater's operations file and writes it to disk. The root element holds the
 * boot loader's fixed connection data. appendOperation adds one Operation element per memory area,
 * always with the same children in the same order. operationsFileText decides from
 * UpdateOperations::choice which areas appear, in what order, and which one tells the gateway to
 * start its application. Compile_XML_Parameter_New_Boot hands that text to the atomic file writer.
 */
#include "core/update/OperationsFile.h"

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

// The boot loader's fixed connection data and the gateway model's identification number (the
// DeviceID of its GSDML file), which guards the protected memory area.
constexpr const char* kFileVersion = "1000";
constexpr const char* kTitle = "Velmora - SWX9T40 Ethernet Update";
constexpr const char* kApplicationPort = "10000";
constexpr const char* kBootPort = "2008";
constexpr const char* kBootPortSecondary = "2007";
constexpr const char* kAddressProtection = "0x07800";
constexpr const char* kProtection = "0x3D1";

// One memory area the updater writes.
struct OperationTarget {
  std::filesystem::path file;
  const char* startAddress;
  const char* bankType;
  const char* writeCss;  // the firmware operation also writes the code-start signature
};

void appendOperation(pugi::xml_node operations, const OperationTarget& target, bool readBack,
                     bool goToAppAfter) {
  // Every child is written even when empty, and appendTextElement turns an empty text into "<Name
  // />"; only the file, start address, bank type, read-back, CSS and go-to-application values
  // change between operations.
  pugi::xml_node op = operations.append_child("Operation");
  xml::appendTextElement(op, "Ope_Protection_Enabled", "");
  xml::appendTextElement(op, "Ope_GoToBoot_Before", "0");
  xml::appendTextElement(op, "Ope_GoToApp_Before", "0");
  xml::appendTextElement(op, "Ope_IP_Address", "");
  xml::appendTextElement(op, "Ope_Port", kBootPort);
  xml::appendTextElement(op, "Ope_Port_Sec", kBootPortSecondary);
  xml::appendTextElement(op, "Ope_Erase_Memory", "0");
  // The path is written with the platform's native separators.
  xml::appendTextElement(op, "Ope_FileName", target.file.string());
  xml::appendTextElement(op, "Ope_Start_Address", target.startAddress);
  xml::appendTextElement(op, "Ope_Memory_Type", "0");
  xml::appendTextElement(op, "Ope_Bank_Type", target.bankType);
  xml::appendTextElement(op, "Ope_Read_Back", readBack ? "1" : "0");
  xml::appendTextElement(op, "Ope_Write_CSS", target.writeCss);
  xml::appendTextElement(op, "Ope_Address_CSS", "0x07A00");
  xml::appendTextElement(op, "Ope_Command_CSS", "0x02");
  xml::appendTextElement(op, "Ope_Write_Internal_Data", "0");
  xml::appendTextElement(op, "Ope_WID_Address", "0x07810");
  xml::appendTextElement(op, "Ope_WID_Command", "0x02");
  xml::appendTextElement(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
  xml::appendTextElement(op, "Ope_GoToApp_After", goToAppAfter ? "1" : "0");
}

}  // namespace

std::filesystem::path updaterPath(const std::filesystem::path& exeDir) {
#ifdef _WIN32
  // On other platforms the updater file has no extension.
  return exeDir / "Ethernet_Update.exe";
#else
  return exeDir / "Ethernet_Update";
#endif
}

std::string operationsFileText(const UpdateOperations& operations) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Ethernet_Update");
  xml::appendTextElement(root, "Version", kFileVersion);
  xml::appendTextElement(root, "Title", kTitle);
  xml::appendTextElement(root, "IP_Address_Dev", operations.ipAddress);
  xml::appendTextElement(root, "Application_Port", kApplicationPort);
  xml::appendTextElement(root, "Boot_Port", kBootPort);
  xml::appendTextElement(root, "Boot_Port_Sec", kBootPortSecondary);
  xml::appendTextElement(root, "Address_Protection", kAddressProtection);
  xml::appendTextElement(root.append_child("Protections"), "Protection", kProtection);

  pugi::xml_node list = root.append_child("Operations");
  // A choice outside the three known values selects neither part, which leaves the Operations
  // element empty.
  const int choice = operations.choice;
  const bool firmware = choice == kUpdateFirmwareAndConfiguration || choice == kUpdateFirmware;
  const bool configuration =
      choice == kUpdateFirmwareAndConfiguration || choice == kUpdateConfiguration;
  const std::filesystem::path bin = operations.projectPath / "bin";
  // Choice 0 gives firmware (go-to-app 0), bank1 (0), bank2 (1); choice 1 gives firmware alone
  // with 1; choice 2 gives bank1 (0), bank2 (1).
  if (firmware) {
    // Alone, the firmware operation is the last one and restarts the application.
    appendOperation(list, {operations.masterDir / kFirmwareFileName, "0x8000", "1", "1"},
                    operations.readBack, choice == kUpdateFirmware);
  }
  if (configuration) {
    appendOperation(list, {bin / "bank1.bin", "0x07000", "2", "0"}, operations.readBack, false);
    // Whenever the configuration is included, bank2 is the last operation, so it alone carries the
    // go-to-application flag.
    appendOperation(list, {bin / "bank2.bin", "0x80000", "2", "0"}, operations.readBack, true);
  }
  // The text is printed without a declaration and indented by two spaces per level.
  return xml::toString(document, false);
}

bool Compile_XML_Parameter_New_Boot(const std::filesystem::path& file,
                                    const UpdateOperations& operations, std::string* error) {
  // Success and the error text both come from writeMadeFileAtomically, which receives a callback
  // that builds the text.
  return writeMadeFileAtomically(
      file, [&] { return operationsFileText(operations); }, error);
}

}  // namespace quillon
