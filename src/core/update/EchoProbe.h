#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/IcmpEchoClient.h"
#include "core/update/TickClock.h"

namespace quillon {

// The outcome of the latest echo request of a probe.
enum class ProbeStatus : int {
  NoOutcome = 0,  // nothing has come back yet
  Replied = 1,    // a reply carrying data arrived
  NoData = 2,     // the request ended without data: no reply in time, or an empty one
};

// How long one echo request may wait for its reply.
inline constexpr std::chrono::milliseconds kEchoReceiveTimeout{400};
// How long a whole probe may take before it gives up.
inline constexpr std::chrono::milliseconds kProbeLimit{5000};
// The pause between two looks for a reply, while the windows go on working.
inline constexpr std::chrono::milliseconds kProbePollInterval{10};
// Answers that prove the gateway present.
inline constexpr int kProbeSuccesses = 2;

// The four texts of the address boxes joined with ".", exactly as typed.
std::string joinAddressParts(const std::array<std::string, 4>& parts);

// The address echo requests go to, "a.b.c.d" in plain decimal, when `address` is a dotted
// address by the program's rule (Split_IP_Address: four parts from 0 to 255, blanks around
// the parts allowed); empty otherwise, so nothing is ever sent to a malformed address.
std::optional<std::string> probeHost(std::string_view address);

// Proves that the gateway answers on the network before the updater is started: echo
// requests, each given 400 ms, until two have been answered or 5 s have passed.
class EchoProbe {
 public:
  EchoProbe(IcmpEchoClient& client, TickClock& clock) : client_(client), clock_(clock) {}

  // Probes `address` (the joined box texts; the requests carry it as their data). Between
  // looks for a reply it waits 10 ms and calls `whileWaiting`, where the window layer
  // processes its events. True when the latest request was answered with data. An address
  // the client cannot use, or a request it cannot send, ends the probe with false and the
  // status as it was (NoOutcome when nothing came back before).
  bool Send_Ping(const std::string& address, const std::function<void()>& whileWaiting = {});

  // A reply event: the status becomes Replied when it carried bytes, NoData otherwise.
  void PingReply(std::size_t bytesReceived);

  ProbeStatus status() const { return status_; }
  // The echo requests the last probe sent.
  int requestsSent() const { return requestsSent_; }

 private:
  IcmpEchoClient& client_;
  TickClock& clock_;
  ProbeStatus status_ = ProbeStatus::NoOutcome;
  bool replied_ = false;  // the current request has had its reply event
  int requestsSent_ = 0;
};

}  // namespace quillon
