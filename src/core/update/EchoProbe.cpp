/*
 * Checks that a gateway answers echo requests before an update. probeHost rewrites the dotted
 * address, and Send_Ping sends requests one at a time, polling on a clock at a fixed interval and
 * calling whileWaiting on each poll. PingReply records each request's outcome in status_ and
 * replied_, which Send_Ping reads.
 */
#include "core/update/EchoProbe.h"

#include "core/shell/IpAddress.h"
#include "core/text/IntegerText.h"

namespace quillon {

std::string joinAddressParts(const std::array<std::string, 4>& parts) {
  return parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
}

std::optional<std::string> probeHost(std::string_view address) {
  std::array<std::string, 4> parts;
  if (!Split_IP_Address(address, parts)) return std::nullopt;
  std::string host;
  for (const std::string& part : parts) {
    if (!host.empty()) host += '.';
    // Each part is written back in decimal, so "010" becomes "10" and an unreadable part becomes
    // "0".
    host += std::to_string(integerTextOr(part, 0));
  }
  return host;
}

void EchoProbe::PingReply(std::size_t bytesReceived) {
  status_ = bytesReceived > 0 ? ProbeStatus::Replied : ProbeStatus::NoData;
  replied_ = true;
}

bool EchoProbe::Send_Ping(const std::string& address, const std::function<void()>& whileWaiting) {
  status_ = ProbeStatus::NoOutcome;
  requestsSent_ = 0;
  const std::chrono::milliseconds start = clock_.now();
  const std::optional<std::string> host = probeHost(address);
  // Returns before sending anything, so status_ stays NoOutcome.
  if (!host || !client_.setHost(*host)) return false;

  int successes = 0;
  for (;;) {
    const std::chrono::milliseconds attemptStart = clock_.now();
    replied_ = false;
    if (!client_.sendEcho(address)) return false;
    ++requestsSent_;
    // Every request waits at least one interval, so even a client that answers at once never
    // keeps the windows from working.
    for (;;) {
      clock_.sleep(kProbePollInterval);
      if (whileWaiting) whileWaiting();
      if (const std::optional<std::size_t> bytes = client_.pollReply()) PingReply(*bytes);
      if (replied_) break;
      if (clock_.now() - attemptStart >= kEchoReceiveTimeout) {
        PingReply(0);  // the receive time-out ends the request without data
        break;
      }
    }
    if (status_ == ProbeStatus::Replied) ++successes;
    // Stops after kProbeSuccesses replies or once the total time exceeds kProbeLimit; the return
    // value reflects only the last request, so a success followed by a timed-out request returns
    // false.
    if (successes >= kProbeSuccesses || clock_.now() - start > kProbeLimit) break;
  }
  return status_ == ProbeStatus::Replied;
}

}  // namespace quillon
