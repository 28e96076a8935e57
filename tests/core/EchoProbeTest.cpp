/*
 * Runs EchoProbe against a scripted echo client on a simulated clock, then runs
 * prepareDeviceUpdate through a fixture that owns a temporary program folder, an AppState and a
 * probe. FakeEchoClient records every host and request text it receives. It answers a pending
 * request only once the simulated time since the latest send reaches its delay. runProbe wraps one
 * probe run and reports the result, the final status, the simulated time taken and the number of
 * wait callbacks. The update tests check that a run either writes the operations file and stores
 * the address, mode and read-back choice, or changes none of them.
 */
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/update/DeviceUpdate.h"
#include "core/update/EchoProbe.h"
#include "core/update/IcmpEchoClient.h"
#include "core/update/TickClock.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A gateway on a simulated network: it answers each request `delay` after it was sent with
// `bytes` bytes, starting with request number `firstAnswered` (from 1), or never.
class FakeEchoClient final : public IcmpEchoClient {
 public:
  explicit FakeEchoClient(TickClock& clock) : clock_(clock) {}

  // The delay counts from the latest send, and each sendEcho resets that start time, so a delay
  // longer than the gap between requests never produces a reply.
  std::optional<std::chrono::milliseconds> delay = 0ms;  // empty: never answers
  std::size_t bytes = 1016;
  // This is compared with the number of requests sent so far, so with 3 the first two requests
  // stay unanswered and the third and later ones are answered.
  int firstAnswered = 1;
  bool acceptHost = true;
  int failSendAt = 0;  // the request number whose send fails (0: none)

  std::vector<std::string> hosts;
  std::vector<std::string> data;

  bool setHost(const std::string& host) override {
    hosts.push_back(host);
    return acceptHost;
  }
  bool sendEcho(std::string_view d) override {
    // data.size() + 1 is the number of the request being sent; a failing send records nothing, so
    // data holds only requests that went out.
    if (static_cast<int>(data.size()) + 1 == failSendAt) return false;
    data.emplace_back(d);
    sentAt_ = clock_.now();
    pending_ = true;
    return true;
  }
  std::optional<std::size_t> pollReply() override {
    // A reply needs an outstanding request, and clearing pending_ below makes each request
    // answerable at most once.
    if (!pending_ || !delay || static_cast<int>(data.size()) < firstAnswered) return std::nullopt;
    if (clock_.now() - sentAt_ < *delay) return std::nullopt;
    pending_ = false;
    return bytes;
  }

 private:
  TickClock& clock_;
  std::chrono::milliseconds sentAt_{0};
  bool pending_ = false;
};

struct ProbeRun {
  bool found;
  ProbeStatus status;
  std::chrono::milliseconds took;
  int waits;
};

// A new EchoProbe is built per call, so no probe state carries over; took is simulated time from
// the clock shared with the client, not wall time.
ProbeRun runProbe(FakeEchoClient& client, SimulatedTickClock& clock, const std::string& address) {
  EchoProbe probe(client, clock);
  int waits = 0;
  const auto start = clock.now();
  // The callback only counts how often the probe hands control back while it waits.
  const bool found = probe.Send_Ping(address, [&] { ++waits; });
  return {found, probe.status(), clock.now() - start, waits};
}

TEST(EchoProbe, GatewayThatAnswersAtOnceEndsAfterTheSecondAnswer) {
  SimulatedTickClock clock;
  FakeEchoClient client(clock);
  const ProbeRun run = runProbe(client, clock, "10.0.0.7");
  EXPECT_TRUE(run.found);
  EXPECT_EQ(run.status, ProbeStatus::Replied);
  // With the default instant 1016-byte answers, two answered requests end the run, so exactly two
  // go out.
  EXPECT_EQ(client.data.size(), 2u);
  EXPECT_LT(run.took, 100ms);
  EXPECT_GT(run.waits, 0) << "the windows get their events even when the answer is quick";
  // The requests carry the address text.
  EXPECT_EQ(client.data, (std::vector<std::string>{"10.0.0.7", "10.0.0.7"}));
}

TEST(EchoProbe, NoGatewayGivesUpAfterAboutFiveSecondsWithoutData) {
  SimulatedTickClock clock;
  FakeEchoClient client(clock);
  client.delay.reset();
  const ProbeRun run = runProbe(client, clock, "10.0.0.7");
  EXPECT_FALSE(run.found);
  EXPECT_EQ(run.status, ProbeStatus::NoData);
  // Thirteen requests at 400 ms each come to 5200 ms, inside the window checked here.
  EXPECT_GT(run.took, 5000ms);
  EXPECT_LE(run.took, 5400ms);
  // Each request was given its 400 ms, and the windows were served every 10 ms meanwhile.
  EXPECT_EQ(client.data.size(), 13u);
  // At least 500 waits fits one wait per 10 ms over more than 5000 ms.
  EXPECT_GE(run.waits, 500);
}

TEST(EchoProbe, EmptyRepliesCountAsNoDataAndStillEndInTime) {
  SimulatedTickClock clock;
  FakeEchoClient client(clock);
  // Replies come at once but carry zero bytes, so none counts, and the run ends within 100 ms
  // after the 5000 ms mark.
  client.bytes = 0;
  const ProbeRun run = runProbe(client, clock, "10.0.0.7");
  EXPECT_FALSE(run.found);
  EXPECT_EQ(run.status, ProbeStatus::NoData);
  EXPECT_GT(run.took, 5000ms);
  EXPECT_LE(run.took, 5100ms);
}

TEST(EchoProbe, RepliesThatComeLateOrOnlyLaterStillCount) {
  struct Case {
    const char* name;
    std::chrono::milliseconds delay;
    int firstAnswered;
    bool found;
    std::size_t requests;
  };
  for (const Case& c : {
           // 390 ms fits inside a request's 400 ms, so two requests give two answers; at 450 ms
           // each new send restarts the fake's timer before the reply is due, so all 13 go
           // unanswered; with firstAnswered 3, requests 3 and 4 give the two answers.
           Case{"answers in 390 ms", 390ms, 1, true, 2},
           Case{"answers after the 400 ms of a request", 450ms, 1, false, 13},
           Case{"wakes up at the third request", 20ms, 3, true, 4},
       }) {
    SimulatedTickClock clock;
    FakeEchoClient client(clock);
    client.delay = c.delay;
    client.firstAnswered = c.firstAnswered;
    const ProbeRun run = runProbe(client, clock, "10.0.0.7");
    EXPECT_EQ(run.found, c.found) << c.name;
    EXPECT_EQ(client.data.size(), c.requests) << c.name;
  }
}

TEST(EchoProbe, UnusableAddressSendsNothing) {
  // Letters, a part above 255, empty parts and three or five parts are each rejected before
  // setHost is called.
  for (const char* address :
       {"a.b.c.d", "300.0.0.1", "10.0.0.", ".0.0.7", "10.0.0.7.1", "10.0.0", "...", "", "1..2.3"}) {
    SimulatedTickClock clock;
    FakeEchoClient client(clock);
    const ProbeRun run = runProbe(client, clock, address);
    EXPECT_FALSE(run.found) << address;
    EXPECT_EQ(run.status, ProbeStatus::NoOutcome) << address;
    EXPECT_TRUE(client.hosts.empty()) << address;
    EXPECT_TRUE(client.data.empty()) << address;
  }
}

TEST(EchoProbe, ClientFailuresEndTheProbeWithTheStatusAsItWas) {
  SimulatedTickClock clock;
  FakeEchoClient refusing(clock);
  // The host is refused, so no request goes out; the same client is run twice, once for each
  // check.
  refusing.acceptHost = false;
  EXPECT_FALSE(runProbe(refusing, clock, "10.0.0.7").found);
  EXPECT_EQ(runProbe(refusing, clock, "10.0.0.7").status, ProbeStatus::NoOutcome);

  // The second request cannot be sent after the first went unanswered.
  FakeEchoClient failing(clock);
  failing.delay.reset();
  // Request 1 goes out and times out, which has already set NoData; the failed send of request 2
  // ends the run with that status.
  failing.failSendAt = 2;
  const ProbeRun run = runProbe(failing, clock, "10.0.0.7");
  EXPECT_FALSE(run.found);
  EXPECT_EQ(run.status, ProbeStatus::NoData);
}

TEST(EchoProbe, HostIsTheAddressInPlainDecimal) {
  // Spaces around and inside the parts are dropped when the host is built.
  EXPECT_EQ(probeHost(" 10 . 0.0.7 "), "10.0.0.7");
  EXPECT_EQ(probeHost("192.168.2.205"), "192.168.2.205");
  EXPECT_EQ(probeHost("$C0.168.2.205"), "192.168.2.205");  // the program's integer rule
  EXPECT_EQ(probeHost("300.0.0.1"), std::nullopt);
  SimulatedTickClock clock;
  FakeEchoClient client(clock);
  // The client gets the cleaned host, while the request data keeps the address text as passed,
  // leading space included.
  EXPECT_TRUE(runProbe(client, clock, " 10.0.0.7").found);
  EXPECT_EQ(client.hosts, std::vector<std::string>{"10.0.0.7"});
  EXPECT_EQ(client.data.front(), " 10.0.0.7");
}

// ---- "Execute Update Firmware" up to the updater ----

class DeviceUpdateTest : public ::testing::Test {
 protected:
  // client and probe take clock by reference, which works because clock is declared before them
  // and so is built first; the two files written are the updater and the firmware that the update
  // checks for.
  DeviceUpdateTest() : client(clock), probe(client, clock) {
    state.Exe_Dir = dir.path();
    state.Master_Dir = dir / "MASTER";
    state.Project_Path = dir / "PROJECTS" / "Line1";
    dir.write("Ethernet_Update", "updater");
    dir.write("MASTER/SimX9T40.sim", "firmware");
  }
  fs::path operationsFile() const { return dir / "Ethernet_Update.xml"; }

  test::TempFolder dir;
  AppState state;
  SimulatedTickClock clock;
  FakeEchoClient client;
  EchoProbe probe;
};

TEST_F(DeviceUpdateTest, AnsweringGatewayIsRememberedAndTheFileWritten) {
  const DeviceUpdateRequest request{{"10", "0", "0", "7"}, kUpdateConfiguration, false};
  const DeviceUpdateResult result = prepareDeviceUpdate(state, probe, request);
  EXPECT_EQ(result.outcome, DeviceUpdateOutcome::ReadyToRun);
  EXPECT_EQ(result.operationsFile, operationsFile());
  EXPECT_EQ(state.Device_IP, "10.0.0.7");
  EXPECT_EQ(state.updateMode, kUpdateConfiguration);
  EXPECT_FALSE(state.updateReadBack);
  // The expected text is built from the same operations for this address and choice, so the test
  // does not depend on the file's format.
  EXPECT_EQ(test::readFile(operationsFile()),
            operationsFileText(updateOperations(state, "10.0.0.7", kUpdateConfiguration, false)));
  // ReadyToRun maps to message 0, unlike the failure outcomes below.
  EXPECT_EQ(deviceUpdateMessage(result.outcome), 0);
}

TEST_F(DeviceUpdateTest, FailuresWriteAndRememberNothing) {
  struct Case {
    const char* name;
    std::array<std::string, 4> boxes;
    bool answers;
    DeviceUpdateOutcome outcome;
    int message;
  };
  for (const Case& c : {
           Case{"no gateway",
                {"10", "0", "0", "7"},
                false,
                DeviceUpdateOutcome::DeviceNotFound,
                1636},
           Case{"letters", {"10", "zero", "0", "7"}, true, DeviceUpdateOutcome::AddressError, 1637},
           Case{"empty box", {"10", "", "0", "7"}, true, DeviceUpdateOutcome::AddressError, 1637},
           Case{"300", {"10", "0", "0", "300"}, true, DeviceUpdateOutcome::AddressError, 1637},
       }) {
    // One fixture serves every case, so the delay and the recorded requests are reset on each
    // turn.
    if (c.answers) {
      client.delay = 0ms;
    } else {
      client.delay.reset();
    }
    client.data.clear();
    const DeviceUpdateResult result =
        prepareDeviceUpdate(state, probe, {c.boxes, kUpdateFirmware, false});
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(deviceUpdateMessage(result.outcome), c.message) << c.name;
    EXPECT_FALSE(fs::exists(operationsFile())) << c.name;
    // These are the values the state holds before any run, and a failure must leave them
    // unchanged.
    EXPECT_EQ(state.Device_IP, "192.168.2.205") << c.name;
    EXPECT_EQ(state.updateMode, 0) << c.name;
    EXPECT_TRUE(state.updateReadBack) << c.name;
    // The gateway would answer, so an empty request list shows the address was rejected before any
    // probe.
    if (c.answers) {
      EXPECT_TRUE(client.data.empty()) << c.name << ": a request went out";
    }
  }
}

TEST_F(DeviceUpdateTest, ClosedWhileProbingDoesNothing) {
  const DeviceUpdateResult result = prepareDeviceUpdate(
      state, probe, {{"10", "0", "0", "7"}, kUpdateFirmware, true}, {}, [] { return true; });
  EXPECT_EQ(result.outcome, DeviceUpdateOutcome::Cancelled);
  EXPECT_FALSE(fs::exists(operationsFile()));
  EXPECT_EQ(state.Device_IP, "192.168.2.205");
}

TEST_F(DeviceUpdateTest, SaveThatFailsIsReportedWithItsReason) {
  fs::create_directories(operationsFile());  // in the way of the file
  const DeviceUpdateResult result =
      prepareDeviceUpdate(state, probe, {{"10", "0", "0", "7"}, kUpdateFirmware, true});
  // The directory at the file's path makes the write fail; the result still names the intended
  // file and carries an error text.
  EXPECT_EQ(result.outcome, DeviceUpdateOutcome::SaveFailed);
  EXPECT_EQ(deviceUpdateMessage(result.outcome), 1638);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(result.operationsFile, operationsFile());
}

TEST_F(DeviceUpdateTest, AMissingUpdaterOrFirmwareIsNamedAndNothingIsDone) {
  // The gateway would answer if probed, so an empty request list below shows the file checks come
  // before the probe.
  client.delay = 0ms;
  struct Case {
    const char* name;
    const char* missing;  // removed from the program folder
    int choice;
    DeviceUpdateOutcome outcome;
    int message;
  };
  for (const Case& c : {
           Case{"updater", "Ethernet_Update", kUpdateConfiguration,
                DeviceUpdateOutcome::UpdaterMissing, 1639},
           Case{"firmware, sent with the configuration", "MASTER/SimX9T40.sim",
                kUpdateFirmwareAndConfiguration, DeviceUpdateOutcome::FirmwareMissing, 1640},
           Case{"firmware alone", "MASTER/SimX9T40.sim", kUpdateFirmware,
                DeviceUpdateOutcome::FirmwareMissing, 1640},
       }) {
    // Both files are rewritten first, so the file removed in an earlier case is back before this
    // case removes its own.
    dir.write("Ethernet_Update", "updater");
    dir.write("MASTER/SimX9T40.sim", "firmware");
    fs::remove(dir / c.missing);
    client.data.clear();
    const DeviceUpdateResult result =
        prepareDeviceUpdate(state, probe, {{"10", "0", "0", "7"}, c.choice, true});
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(deviceUpdateMessage(result.outcome), c.message) << c.name;
    EXPECT_EQ(result.missingFile, dir / c.missing) << c.name;
    EXPECT_TRUE(client.data.empty()) << c.name << ": the gateway was probed";
    EXPECT_FALSE(fs::exists(operationsFile())) << c.name;
    EXPECT_EQ(state.Device_IP, "192.168.2.205") << c.name;
  }
  // The configuration alone does not need the firmware file.
  const DeviceUpdateResult result =
      prepareDeviceUpdate(state, probe, {{"10", "0", "0", "7"}, kUpdateConfiguration, true});
  // The last case left the firmware file removed, so this run succeeds without it.
  EXPECT_EQ(result.outcome, DeviceUpdateOutcome::ReadyToRun);
}

}  // namespace
}  // namespace quillon
