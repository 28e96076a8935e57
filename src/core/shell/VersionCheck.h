#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// Asks the maker's web server which version of the configurator is current. The window
// layer sends the real request; tests put in a fake.
class VersionSource {
 public:
  virtual ~VersionSource() = default;
  // The body of the reply to the version query. Any failure (no connection, an error status,
  // a broken or oversized reply, the time-out) gives an empty text.
  virtual std::string fetchVersionText() = 0;
};

// The version query: a GET of this path followed by the software code, on the maker's host.
inline constexpr const char* kVersionQueryPath = "/home/download/GetversionSW.asp?nomesw=";
inline constexpr const char* kVersionQueryAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
// The reply is one short line ("VER. 1.010"); a longer body is not a version reply and is
// never read further.
inline constexpr std::size_t kVersionReplyLimit = 1024;
// The whole request, from connecting to the last byte, ends after this at the latest.
inline constexpr std::chrono::milliseconds kVersionQueryTimeout{10000};
// The update-check timer: one minute after start, then every two hours.
inline constexpr int kUpdateCheckFirstPeriodMs = 60000;
inline constexpr int kUpdateCheckLaterPeriodMs = 7200000;
// The reply of a server that knows no version.
inline constexpr const char* kNoVersionReply = "VER. 0.000";

// "http://<maker's host>/home/download/GetversionSW.asp?nomesw=<SW_Code>".
std::string versionQueryUrl(const std::string& SW_Code);
// The maker's download page of this product, which the "new version" links open.
std::string downloadAddress();
// The user agent of the version query.
std::string versionQueryUserAgent(const std::string& SW_Version);

// The text of a link label: one anchor to `address` showing `text`, both escaped for HTML.
std::string linkLabelText(const std::string& address, const std::string& text);

// The version number in a text ("1.009" or "VER. 1.010") as an integer (1009, 1010), or -1:
// after the first blank (the whole text when there is none), trimmed, the 1st, 3rd, 4th and
// 5th characters read as a decimal integer. The positions are fixed, so a two-digit major
// version ("10.001") gives -1.
int Conv_Version(std::string_view Ver_str);

// True when the reply names a version newer than `currentVersion`. An empty reply, one that
// reads "VER. 0.000" in any letter case, an unreadable version or an oversized reply is not
// newer.
bool isNewerVersion(std::string_view reply, std::string_view currentVersion);

// Sends the version query through `source`; true when a newer version is available.
bool Check_Version(VersionSource& source, std::string_view SW_Version);

}  // namespace quillon
