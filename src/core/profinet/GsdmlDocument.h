#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/parameters/ParGenDocument.h"

namespace quillon {

// The GSDML file of the gateway: the PROFINET device description (GSDML schema 2.31) an
// engineering tool imports. It describes one device access point with one fixed module that
// carries one input and one output octet string; only their lengths and the name of station
// come from the project.

// The three values of the project the description holds. The lengths are seen from the
// PROFINET controller: its input is what the gateway sends.
struct GsdmlParameters {
  std::int32_t inputLength = 1438;     // Length of the module's Input data item
  std::int32_t outputLength = 1438;    // Length of the module's Output data item
  std::string stationName = "SERIAL";  // ImplementationType and DNS_CompatibleName of the DAP

  bool operator==(const GsdmlParameters&) const = default;
};

// The values of a ParGen document: PROFINET_NB_IN (what the gateway receives) gives the
// output length and PROFINET_NB_OUT the input length, each read as an integer text and 1438
// when missing or not an integer; PROFINET_NAME_STA gives the station name, "SERIAL" when it
// is missing, empty or blank. The lengths are not range-checked.
GsdmlParameters gsdmlParametersOf(const ParGenElements& elements);

// gsdmlParametersOf for the document at `parGenPath`; the defaults when it is missing or
// not XML.
GsdmlParameters Load_Profinet_Param(const std::filesystem::path& parGenPath);

// The lines of the description, without line ends. Every attribute value is escaped, so a
// station name holding & < > or quotes still gives well-formed XML; characters XML cannot
// hold at all (most control characters, malformed UTF-8) become U+FFFD.
std::vector<std::string> gsdmlLines(const GsdmlParameters& parameters);

// The file's bytes: a UTF-8 byte-order mark, then every line ended by CR LF.
std::string gsdmlDocument(const GsdmlParameters& parameters);

// Writes the description for the project document `parGenPath` to `target`, replacing any
// file there (atomically: a failure leaves the old file intact). False on failure, with a
// short reason in `error` when given.
bool Write_GSDML_File(const std::filesystem::path& target, const std::filesystem::path& parGenPath,
                      std::string* error = nullptr);

}  // namespace quillon
