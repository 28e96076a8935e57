/*
 * Implements the parameter editor's data check on ParGenParameters texts. Each value is read as an
 * integer, with non-integers read as -1, and tested against its range in a fixed order. The first
 * miss becomes a ParGenCheckFailure holding a message index and, for the byte counts only, the
 * limit text. All three address groups share one helper that maps a failing part to consecutive
 * message indexes.
 */
#include "core/parameters/ParGenCheck.h"

#include <algorithm>
#include <array>

#include "core/shell/MessageList.h"
#include "core/text/Flags.h"
#include "core/text/IntegerText.h"

namespace quillon {
namespace {

// Ports the gateway keeps for itself: PROFINET's own UDP ports (34962 to 34964) and the
// services of its firmware.
constexpr std::array<int, 6> kReservedPorts{5000, 10000, 10001, 34962, 34963, 34964};

// A text that is no integer yields -1, which every range in this check rejects, since each range
// starts at 0 or 1.
int valueOf(const std::string& text) {
  return integerTextOr(text, -1);
}

bool inRange(const std::string& text, int low, int high) {
  const int value = valueOf(text);
  return value >= low && value <= high;
}

// The first of four address parts outside 0 to 255, reported with `firstMessage` + its index.
std::optional<ParGenCheckFailure> checkParts(const std::array<std::string, 4>& parts,
                                             int firstMessage) {
  for (int i = 0; i < 4; ++i) {
    if (!inRange(parts[static_cast<std::size_t>(i)], 0, 255)) {
      // Message indexes run consecutively: with firstMessage 1256, a bad third part (i = 2, say
      // "300") reports 1258.
      return ParGenCheckFailure{firstMessage + i, {}};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ParGenCheckFailure::text(const MessageList& messages) const {
  return messages[message] + suffix;
}

std::optional<ParGenCheckFailure> checkParGen(const ParGenParameters& p) {
  if (isDocumentFlag(p.Eth_Conn_Enable_DNS)) {
    if (auto failure = checkParts(p.Eth_Conn_Primary_DNS, 1051)) return failure;
    if (auto failure = checkParts(p.Eth_Conn_Secondary_DNS, 1055)) return failure;
  }
  if (auto failure = checkParts(p.PROFINET_IP, 1256)) return failure;
  if (auto failure = checkParts(p.PROFINET_SM, 1260)) return failure;
  if (isDocumentFlag(p.PROFINET_EN_GAT)) {
    if (auto failure = checkParts(p.PROFINET_GAT, 1264)) return failure;
  }
  const int port = valueOf(p.PROFINET_PORT);
  // A reserved port such as "5000" and a non-integer such as "abc" (read as -1) both fail here
  // with 1268.
  if (port < 1 || port > 65535 ||
      std::find(kReservedPorts.begin(), kReservedPorts.end(), port) != kReservedPorts.end()) {
    return ParGenCheckFailure{1268, {}};
  }
  // This text is attached only to the two byte-count failures, so the box shows message 1269 or
  // 1270 followed by "1438".
  const std::string limit = std::to_string(kMaxProfinetDataBytes);
  if (!inRange(p.PROFINET_NB_IN, 0, kMaxProfinetDataBytes)) {
    return ParGenCheckFailure{1269, limit};
  }
  if (!inRange(p.PROFINET_NB_OUT, 0, kMaxProfinetDataBytes)) {
    return ParGenCheckFailure{1270, limit};
  }
  return std::nullopt;
}

}  // namespace quillon
