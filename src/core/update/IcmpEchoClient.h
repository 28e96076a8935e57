#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Sends ICMP echo requests ("ping") to one IPv4 host and reports the replies, without ever
// blocking: the caller polls. Tests put in a fake.
class IcmpEchoClient {
 public:
  virtual ~IcmpEchoClient() = default;
  // Aims the following requests at `host`, a dotted IPv4 address ("10.0.0.7"). False when the
  // text is not an address or the system refuses to send echo requests.
  virtual bool setHost(const std::string& host) = 0;
  // Sends one echo request carrying `data`; a reply to an earlier request no longer counts.
  // False when it cannot be sent.
  virtual bool sendEcho(std::string_view data) = 0;
  // The reply to the last request once it has arrived: the number of data bytes it carried
  // back. Empty while none has arrived. Never blocks.
  virtual std::optional<std::size_t> pollReply() = 0;
};

// The real client of this platform. It sends 1024-byte echo packets through an unprivileged
// ICMP datagram socket where the system allows it (net.ipv4.ping_group_range), and through a
// raw socket otherwise (which needs the right to open raw sockets).
class SocketIcmpEchoClient final : public IcmpEchoClient {
 public:
  // The size of a whole echo packet (header and data).
  static constexpr std::size_t kPacketSize = 1024;

  SocketIcmpEchoClient() = default;
  ~SocketIcmpEchoClient() override;
  SocketIcmpEchoClient(const SocketIcmpEchoClient&) = delete;
  SocketIcmpEchoClient& operator=(const SocketIcmpEchoClient&) = delete;

  bool setHost(const std::string& host) override;
  bool sendEcho(std::string_view data) override;
  std::optional<std::size_t> pollReply() override;

  // Why the last call failed, for diagnostics.
  const std::string& lastError() const { return lastError_; }
  // True when the requests go through a raw socket.
  bool usesRawSocket() const { return raw_; }

 private:
  bool openSocket();

  int socket_ = -1;
  bool raw_ = false;
  std::uint32_t host_ = 0;  // network byte order
  bool hostSet_ = false;
  std::uint16_t identifier_ = 0;
  std::uint16_t sequence_ = 0;
  bool awaiting_ = false;
  std::string lastError_;
};

// Builds an echo request of `size` bytes (8-byte header, then `data`, then zeros; `data` is
// cut to fit) with its checksum.
std::string buildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                             std::string_view data, std::size_t size);

// The Internet checksum (RFC 1071) of `bytes`.
std::uint16_t internetChecksum(std::string_view bytes);

}  // namespace quillon
