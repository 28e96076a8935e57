#pragma once

#include <optional>
#include <string>

#include "core/parameters/ParGenDocument.h"

namespace quillon {

class MessageList;

// The largest number of PROFINET data bytes in each direction: 1440 bytes of the frame less
// the status byte (IOPS or IOCS).
inline constexpr int kMaxProfinetDataBytes = 1438;

// The first value the communication parameter editor refuses.
struct ParGenCheckFailure {
  int message = 0;     // index of the message to show
  std::string suffix;  // text shown directly after the message (the limit of the byte counts)

  // The text of the error box in the current language.
  std::string text(const MessageList& messages) const;
  bool operator==(const ParGenCheckFailure&) const = default;
};

// The editor's data check, in its fixed order, stopping at the first failure:
//  1. only when DNS is enabled: primary DNS parts 1-4 (1051-1054), secondary parts 1-4
//     (1055-1058), each 0 to 255;
//  2. PROFINET IP parts 1-4 (1256-1259), 3. subnet mask parts 1-4 (1260-1263), each 0 to 255;
//  4. only when the default gateway is enabled: gateway parts 1-4 (1264-1267), 0 to 255;
//  5. tunneling port 1 to 65535 except 5000, 10000, 10001, 34962, 34963, 34964 (1268);
//  6. input bytes 0 to 1438 (1269 + "1438"); 7. output bytes 0 to 1438 (1270 + "1438").
// Each value is read as an integer text; a text that is not an integer counts as -1.
// The device name, the name of station and the diagnostic fields are not checked.
std::optional<ParGenCheckFailure> checkParGen(const ParGenParameters& parameters);

}  // namespace quillon
