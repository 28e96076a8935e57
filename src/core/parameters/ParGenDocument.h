#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// "ParGen.xml", the general parameters of one project: the gateway's Ethernet connection,
// the fault behaviour of its EtherCAT master and its PROFINET device side.
//
//   <Par_Gen>
//     <Eth_Conn_Device_Name/> ... <PROFINET_CLEAR_DATA>0</PROFINET_CLEAR_DATA>
//   </Par_Gen>
//   <!--SW_VERSION = 1.009-->
//
// The document has no attributes and no XML declaration; every value is the text of one
// child of the first top-level element, which readers take by position, not by name.
// Children are found by name, first match, each by itself, so their order does not matter.

// The file name of the document inside a project folder.
inline constexpr const char* kParGenFileName = "ParGen.xml";
// The text of the comment written after the parameter element.
inline constexpr const char* kParGenVersionComment = "SW_VERSION = 1.009";

// Every parameter as the text the document stores, named after its element. Flags hold "1" or
// "0" (true only for exactly "1", see isDocumentFlag); numbers hold the decimal text the
// editor accepted, not trimmed and not converted, so a reader decides what a text that is
// not an integer means to it. A default-constructed value holds the defaults a missing file
// or element gives.
struct ParGenParameters {
  std::string Eth_Conn_Device_Name;       // host name of the gateway, at most 31 characters
  std::string Eth_Conn_DHCP_Cable = "0";  // take the address from DHCP over the cable
  std::string Eth_Conn_DHCP_WiFi = "0";   // the same over Wi-Fi; this gateway has none
  std::string Eth_Conn_Enable_DNS = "0";  // use the two DNS servers
  // Eth_Conn_Primary_DNS1 to 4 and Eth_Conn_Secondary_DNS1 to 4: the servers' IPv4 parts.
  std::array<std::string, 4> Eth_Conn_Primary_DNS{"8", "8", "8", "8"};
  std::array<std::string, 4> Eth_Conn_Secondary_DNS{"8", "8", "8", "8"};
  // Clear the exchanged data when the EtherCAT network fails. A document without this
  // element but with the older PROFINET_ETHERCAT_CLEAR_DATA reads that element's text here.
  std::string ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT = "0";
  std::string ETHERCAT_MASTER_AUTO_RESET_ON_FAILS = "0";  // reset the gateway on EtherCAT faults
  // PROFINET_IP1 to 4, PROFINET_SM1 to 4, PROFINET_GAT1 to 4: address, subnet mask and
  // default gateway of the PROFINET side, first part first.
  std::array<std::string, 4> PROFINET_IP{"192", "168", "0", "5"};
  std::array<std::string, 4> PROFINET_SM{"255", "255", "255", "0"};
  std::array<std::string, 4> PROFINET_GAT{"192", "168", "0", "1"};
  std::string PROFINET_EN_GAT = "0";              // the default gateway is used
  std::string PROFINET_PORT = "2000";             // tunneling port
  std::string PROFINET_NAME_STA = "devicename1";  // name of station, lower case, at most 15
  std::string PROFINET_NB_IN = "1438";            // bytes the gateway receives, 0 to 1438
  std::string PROFINET_NB_OUT = "1438";           // bytes the gateway sends, 0 to 1438
  std::string PROFINET_ENABLE_DIAGNOSTIC = "0";   // kept as read; the editor hides it
  std::string PROFINET_DIAGNOSTIC_ADDRESS = "0";  // kept as read; the editor hides it
  std::string PROFINET_CLEAR_DATA = "0";          // clear PROFINET data on connection loss
  // The earlier name of the EtherCAT clear-data flag: read, never written. Empty when the
  // document does not hold it.
  std::optional<std::string> PROFINET_ETHERCAT_CLEAR_DATA;

  bool operator==(const ParGenParameters&) const = default;
};

// The image's EtherCAT clear-data flag: set when either the current element or the legacy
// element PROFINET_ETHERCAT_CLEAR_DATA is "1".
bool etherCatClearDataOnFault(const ParGenParameters& parameters);

// The texts of the children of a document's parameter element, by name, first match kept.
// For readers that must tell a missing element from a present one (the GSDML generator's
// station name has another default than the editor's).
class ParGenElements {
 public:
  // The text of element `name`, or nothing when the document does not hold it.
  std::optional<std::string> text(std::string_view name) const;
  // The text of element `name`, or `fallback` when the document does not hold it.
  std::string textOr(std::string_view name, std::string_view fallback) const;
  bool empty() const { return texts_.empty(); }

 private:
  friend ParGenElements parseParGenElements(std::string_view documentText);
  std::map<std::string, std::string, std::less<>> texts_;
};

// The elements of a document's text. A text that is not well-formed XML (empty, truncated,
// binary) holds no element; so does a document whose first element has no children.
ParGenElements parseParGenElements(std::string_view documentText);

// The elements of the document at `path`; none when it is missing or cannot be read.
ParGenElements readParGenElements(const std::filesystem::path& path);

// The parameters of a document's text, each missing element taking its default. Never
// fails: a text that is not XML gives every default.
ParGenParameters parseParGen(std::string_view documentText);

// The parameters of the document at `path`; every default when it is missing or unreadable.
ParGenParameters readParGen(const std::filesystem::path& path);

// The document for `parameters`: Par_Gen with its children in their fixed order, then the
// version comment; no XML declaration. Flags are written "1" for exactly "1" and "0"
// otherwise; the legacy element is never written.
std::string parGenDocument(const ParGenParameters& parameters);

// Writes parGenDocument atomically to `path` (the old file stays intact when this fails).
// False on failure, with a short reason in `error` when given.
bool writeParGen(const std::filesystem::path& path, const ParGenParameters& parameters,
                 std::string* error = nullptr);

}  // namespace quillon
