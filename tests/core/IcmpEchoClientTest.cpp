// The real ICMP client; its network tests talk to this machine (127.0.0.1) only.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/update/EchoProbe.h"
#include "core/update/IcmpEchoClient.h"
#include "core/update/TickClock.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

TEST(SocketIcmpEchoClient, EchoPacketIsWellFormed) {
  const std::string packet = buildEchoRequest(0x1234, 7, "10.0.0.7", 1024);
  ASSERT_EQ(packet.size(), 1024u);
  EXPECT_EQ(packet[0], 8);  // echo request
  EXPECT_EQ(packet[1], 0);
  EXPECT_EQ(packet.substr(4, 4), std::string("\x12\x34\x00\x07", 4));
  EXPECT_EQ(packet.substr(8, 8), "10.0.0.7");
  EXPECT_EQ(packet.find_first_not_of('\0', 16), std::string::npos);
  EXPECT_EQ(internetChecksum(packet), 0) << "a packet with its checksum sums to zero";
  // Data longer than the packet is cut; an odd length is summed with a zero pad byte.
  EXPECT_EQ(buildEchoRequest(1, 1, std::string(2000, 'x'), 1024).size(), 1024u);
  EXPECT_EQ(internetChecksum(buildEchoRequest(1, 1, "abc", 11)), 0);
}

TEST(SocketIcmpEchoClient, RefusesTextsThatAreNotAddresses) {
  SocketIcmpEchoClient client;
  for (const char* host : {"", "300.0.0.1", "10.0.0", "10.0.0.7.1", " 10.0.0.7", "localhost"}) {
    EXPECT_FALSE(client.setHost(host)) << host;
  }
  EXPECT_FALSE(client.sendEcho("x")) << "no host set";
}

TEST(SocketIcmpEchoClient, LoopbackAnswers) {
  SocketIcmpEchoClient client;
  if (!client.setHost("127.0.0.1")) {
    GTEST_SKIP() << "this system allows neither ICMP socket kind (" << client.lastError()
                 << "); allow one with sysctl net.ipv4.ping_group_range or CAP_NET_RAW";
  }
  // One request by hand: the reply carries back the data of the whole packet.
  ASSERT_TRUE(client.sendEcho("127.0.0.1")) << client.lastError();
  std::optional<std::size_t> bytes;
  for (int i = 0; i < 200 && !bytes; ++i) {
    std::this_thread::sleep_for(5ms);
    bytes = client.pollReply();
  }
  ASSERT_TRUE(bytes) << "no reply from 127.0.0.1 through the "
                     << (client.usesRawSocket() ? "raw" : "datagram") << " socket";
  EXPECT_EQ(*bytes, SocketIcmpEchoClient::kPacketSize - 8);
  EXPECT_FALSE(client.pollReply()) << "one reply per request";

  // The whole probe on the real clock.
  SteadyTickClock clock;
  EchoProbe probe(client, clock);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(probe.Send_Ping("127.0.0.1"));
  EXPECT_EQ(probe.status(), ProbeStatus::Replied);
  EXPECT_EQ(probe.requestsSent(), 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace quillon
