/*
 * Tests the version check and the HTTP helpers it rests on. FixedReply returns one set reply for
 * every fetch and counts the fetches, so Check_Version can be fed malformed, binary and oversized
 * replies without a network. The remaining tests cover Conv_Version's fixed-position reading, the
 * query and download addresses with the HTML link text, the HTTP/1.0 request text, and the
 * extraction of a reply body under a byte limit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/shell/HttpMessage.h"
#include "core/shell/VersionCheck.h"

namespace quillon {
namespace {

// Gives the same reply on every fetch and counts how often it was asked.
class FixedReply final : public VersionSource {
 public:
  explicit FixedReply(std::string reply) : reply_(std::move(reply)) {}
  std::string fetchVersionText() override {
    ++calls;
    return reply_;
  }
  // Public so a test can check that one version check fetches exactly once.
  int calls = 0;

 private:
  std::string reply_;
};

// A digit, a dot and three digits become digit*1000 plus the three-digit number, e.g. "1.010"
// gives 1*1000+10 = 1010. Characters are counted rather than bytes, and any text that does not fit
// gives -1.
TEST(VersionCheck, ConvVersionReadsFixedPositions) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {
           Case{"1.009", 1009},
           Case{"VER. 1.010", 1010},
           Case{"VER.   2.345  \r\n", 2345},
           Case{"VER. 1.0105", 1010},  // only the first five characters count
           Case{"VER. 10.001", -1},    // the third character is the dot
           Case{"VER. 1.0", -1},       // too short
           Case{"VER. X.YZW", -1},
           Case{"VER. 1.0 9", -1},
           Case{"VER. 1.\xC3\xA9"
                "12",
                -1},  // a letter outside ASCII is one character
           Case{"", -1},
           Case{"VER.", -1},
       }) {
    EXPECT_EQ(Conv_Version(c.text), c.value) << c.text;
  }
}

// The check is true only when the reply reads as a version greater than the current "1.009"; an
// equal version, unreadable text, binary bytes or a reply longer than any version reply give
// false.
TEST(VersionCheck, OnlyANewerReadableVersionCounts) {
  struct Case {
    std::string reply;
    bool newer;
  };
  const std::vector<Case> cases = {
      {"VER. 1.010", true},
      {"  VER. 1.010\r\n", true},
      {"VER. 2.000", true},
      {"VER. 1.009", false},  // equal
      {"VER. 1.008", false},
      {"VER. 0.000", false},
      {"ver. 0.000", false},
      {"", false},
      {" \r\n", false},
      {"VER. 1.0", false},
      {"VER. X.YZW", false},
      {"VER. 10.001", false},
      {"VER.1.010", false},  // no blank: the whole text is read
      {std::string("\x00\xFF\x01\x7F\xC3\xA9\x80\x00", 8), false},  // binary
      {std::string("\xFF\xFE \x01\x02\x03\x04\x05\x00", 10), false},
      {"NOBLANKATALL", false},
      {std::string(10 * 1024 * 1024, 'A'), false},
      {"VER. 9.999" + std::string(2000, ' ') + "x", false},  // longer than any version reply
  };
  for (const Case& c : cases) {
    FixedReply source(c.reply);
    // The substring keeps the failure message short for the ten-megabyte reply.
    EXPECT_EQ(Check_Version(source, "1.009"), c.newer) << c.reply.substr(0, 40);
    EXPECT_EQ(source.calls, 1);
  }
  // A current version that does not read is never older.
  FixedReply source("VER. 9.999");
  // An unreadable current version makes even "9.999" count as not newer.
  EXPECT_FALSE(Check_Version(source, "x"));
}

// The link text escapes "&" in the address and "<" and ">" in the label, so both can be placed
// inside an HTML anchor.
TEST(VersionCheck, AddressesAndLinkText) {
  EXPECT_EQ(versionQueryUrl("SWX9T40"),
            "http://www.velmora.example/home/download/GetversionSW.asp?nomesw=SWX9T40");
  EXPECT_EQ(downloadAddress(), "https://www.velmora.example/Home/download/download.asp#DIZ9A40");
  EXPECT_EQ(linkLabelText("http://h/a?b=1&c=2", "New <Version>"),
            "<a href=\"http://h/a?b=1&amp;c=2\">New &lt;Version&gt;</a>");
}

// An empty path becomes "/", and the Host header gets the port only when it is not 80.
TEST(HttpMessage, GetRequestIsHttp10WithTheHeaders) {
  EXPECT_EQ(httpGetRequest("www.velmora.example", 80, "/p?q=1", "text/html", "UA/1"),
            "GET /p?q=1 HTTP/1.0\r\nHost: www.velmora.example\r\nAccept: text/html\r\n"
            "User-Agent: UA/1\r\n\r\n");
  EXPECT_EQ(httpGetRequest("127.0.0.1", 8080, "", "a", "b"),
            "GET / HTTP/1.0\r\nHost: 127.0.0.1:8080\r\nAccept: a\r\nUser-Agent: b\r\n\r\n");
}

// A body is returned only for a 200 status with a complete header block and no chunked encoding;
// Content-Length cuts the body, e.g. to "VER.", while a negative length or one longer than the
// bytes received refuses it. Bare line feeds are accepted and binary bytes, NUL included, are
// kept.
TEST(HttpMessage, ReplyBodyOnlyForAWholeSuccess) {
  struct Case {
    const char* name;
    std::string reply;
    std::optional<std::string> body;
  };
  const std::vector<Case> cases = {
      {"plain", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nVER. 1.010", "VER. 1.010"},
      {"HTTP/1.1 answer", "HTTP/1.1 200 OK\r\n\r\nVER. 1.010", "VER. 1.010"},
      {"bare line feeds", "HTTP/1.0 200 OK\nServer: x\n\nVER. 1.010", "VER. 1.010"},
      {"length cuts", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nVER. 1.010", "VER."},
      {"empty body", "HTTP/1.0 200 OK\r\n\r\n", ""},
      {"cut short", "HTTP/1.0 200 OK\r\ncontent-length: 40\r\n\r\nVER. 1.010", std::nullopt},
      {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nVER", std::nullopt},
      {"redirect", "HTTP/1.0 302 Found\r\nLocation: http://x/\r\n\r\nVER. 1.010", std::nullopt},
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\nVER. 1.010", std::nullopt},
      {"status 2000", "HTTP/1.0 2000 OK\r\n\r\nVER. 1.010", std::nullopt},
      {"chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nVER. 1.010\r\n0\r\n\r\n",
       std::nullopt},
      {"no headers end", "HTTP/1.0 200 OK\r\nServer: x\r\n", std::nullopt},
      {"not HTTP", "VER. 1.010\r\n\r\n", std::nullopt},
      {"nothing", "", std::nullopt},
      {"too long", "HTTP/1.0 200 OK\r\n\r\n" + std::string(1025, 'A'), std::nullopt},
      {"binary", std::string("HTTP/1.0 200 OK\r\n\r\n\x00\xFF", 21), std::string("\x00\xFF", 2)},
  };
  for (const Case& c : cases) {
    // With a limit of 1024, the "too long" case with 1025 body bytes is refused.
    EXPECT_EQ(httpReplyBody(c.reply, 1024), c.body) << c.name;
  }
}

}  // namespace
}  // namespace quillon
