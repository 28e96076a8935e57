/*
 * Builds ICMP echo requests and drives one non-blocking socket that sends them to a single IPv4
 * host and picks out the matching reply. setHost checks the address and opens the socket on first
 * use, trying an unprivileged datagram socket first and a raw socket second. sendEcho raises the
 * sequence number, builds a 1024-byte packet with its checksum and sends it. pollReply drains the
 * socket until it finds the echo reply carrying the current sequence. The order setHost, sendEcho,
 * pollReply is required: awaiting_ ties the last two together so each request's reply is reported
 * at most once, and lastError_ keeps the reason of the latest failure.
 */
#include "core/update/IcmpEchoClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {
namespace {

// Standard ICMP type codes; the 8-byte header is type, code, checksum, identifier and sequence,
// the last three as 16-bit network-order fields.
constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kEchoReply = 0;
constexpr std::size_t kHeaderSize = 8;

// The caller must ensure that `at + 1` is inside `bytes`; bytes 0x12, 0x34 give 0x1234.
std::uint16_t readBigEndian16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                    static_cast<unsigned char>(bytes[at + 1]));
}

void writeBigEndian16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

std::string systemError(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

// Adds the 16-bit big-endian words in a 32-bit sum, folds the carries back into the low 16 bits
// and returns the one's complement; for the bytes 08 00 00 00 the sum is 0x0800 and the result
// 0xF7FF.
std::uint16_t internetChecksum(std::string_view bytes) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2)
    sum += readBigEndian16(bytes, i);
  // An odd last byte counts as the high byte of a word whose low byte is zero.
  if (i < bytes.size())
    sum += static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 8;
  // This is a loop because a fold can itself carry again.
  while (sum >> 16)
    sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::string buildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                             std::string_view data, std::size_t size) {
  // A size below the header is raised to 8, so the packet always has room for the header fields.
  if (size < kHeaderSize) size = kHeaderSize;
  std::string packet(size, '\0');
  packet[0] = static_cast<char>(kEchoRequest);
  packet[1] = 0;  // code
  writeBigEndian16(packet, 4, identifier);
  writeBigEndian16(packet, 6, sequence);
  const std::size_t room = size - kHeaderSize;
  // Data longer than the room left after the header is cut; the rest of the packet stays zero.
  data = data.substr(0, room);
  std::memcpy(packet.data() + kHeaderSize, data.data(), data.size());
  // The checksum must be written last: it covers every other byte and is computed while its own
  // field is still zero from the construction above.
  writeBigEndian16(packet, 2, internetChecksum(packet));
  return packet;
}

SocketIcmpEchoClient::~SocketIcmpEchoClient() {
  if (socket_ >= 0) ::close(socket_);
}

// Opens the socket only once; later calls keep the socket that is already open.
bool SocketIcmpEchoClient::openSocket() {
  if (socket_ >= 0) return true;
  // The kernel's "ping" sockets need no privilege but are allowed only for the groups in
  // net.ipv4.ping_group_range; a raw socket needs CAP_NET_RAW.
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    raw_ = false;
  } else {
    // This errno is saved because the second socket call overwrites it, and the message reports
    // both failures.
    const int datagramError = errno;
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
      lastError_ = systemError("ICMP datagram socket", datagramError) + "; " +
                   systemError("raw ICMP socket", errno);
      return false;
    }
    raw_ = true;
  }
  socket_ = fd;
  // A raw socket sees every echo reply of the machine; the identifier tells ours apart. A
  // datagram socket gets its identifier from the kernel.
  std::random_device random;
  // Only the low 16 bits of the random value are used; they are compared against replies only on a
  // raw socket.
  identifier_ = static_cast<std::uint16_t>(random() & 0xFFFF);
  return true;
}

bool SocketIcmpEchoClient::setHost(const std::string& host) {
  in_addr address{};
  // inet_pton returns 1 only for a well-formed dotted IPv4 address, and any other result leaves
  // the host unset.
  if (::inet_pton(AF_INET, host.c_str(), &address) != 1) {
    lastError_ = "not an IPv4 address: " + host;
    hostSet_ = false;
    return false;
  }
  if (!openSocket()) {
    hostSet_ = false;
    return false;
  }
  host_ = address.s_addr;
  hostSet_ = true;
  // A reply still awaited for the previous host is dropped.
  awaiting_ = false;
  return true;
}

bool SocketIcmpEchoClient::sendEcho(std::string_view data) {
  if (!hostSet_) {
    lastError_ = "no host";
    return false;
  }
  // The sequence is raised before the packet is built, so pollReply compares against this request;
  // past 65535 it wraps to 0.
  ++sequence_;
  const std::string packet = buildEchoRequest(identifier_, sequence_, data, kPacketSize);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = host_;
  ssize_t sent = -1;
  do {
    sent = ::sendto(socket_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to),
                    sizeof to);
  } while (sent < 0 && errno == EINTR);
  // A partial send counts as a failure just like an error, and both clear awaiting_.
  if (sent != static_cast<ssize_t>(packet.size())) {
    lastError_ = sent < 0 ? systemError("sendto", errno) : std::string("short send");
    awaiting_ = false;
    return false;
  }
  awaiting_ = true;
  return true;
}

std::optional<std::size_t> SocketIcmpEchoClient::pollReply() {
  if (!awaiting_ || socket_ < 0) return std::nullopt;
  char buffer[4096];
  // Reads until recvfrom fails, which on this non-blocking socket means the queue is empty; every
  // message that is not the awaited reply is skipped.
  for (;;) {
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n = ::recvfrom(socket_, buffer, sizeof buffer, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;  // nothing more waiting (or an error the next request will meet)
    }
    std::string_view message(buffer, static_cast<std::size_t>(n));
    if (raw_) {
      // A raw socket delivers the IP header too, and every ICMP message of the machine.
      if (message.size() < 20) continue;
      // The low nibble of the first byte is the IP header length in 32-bit words; for 0x45 it
      // gives 20 bytes.
      const std::size_t headerSize = (static_cast<unsigned char>(message[0]) & 0x0F) * 4u;
      if (headerSize < 20 || headerSize > message.size()) continue;
      message.remove_prefix(headerSize);
      // The sender's address is checked only on a raw socket, which receives ICMP from every host.
      if (from.sin_addr.s_addr != host_) continue;
    }
    if (message.size() < kHeaderSize) continue;
    if (static_cast<unsigned char>(message[0]) != kEchoReply) continue;
    // The identifier is compared only on a raw socket.
    if (raw_ && readBigEndian16(message, 4) != identifier_) continue;
    if (readBigEndian16(message, 6) != sequence_) continue;  // a late reply to an earlier request
    awaiting_ = false;
    // The result counts data bytes only: a 1024-byte reply gives 1016.
    return message.size() - kHeaderSize;
  }
}

}  // namespace quillon
