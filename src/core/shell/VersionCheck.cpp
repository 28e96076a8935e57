/*
 * Builds the version query and the download link, and decides from the server's reply whether an
 * update exists. Check_Version feeds the fetched text to isNewerVersion, which turns both versions
 * into integers with Conv_Version and compares them.
 */
#include "core/shell/VersionCheck.h"

#include "core/shell/MakerSite.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

// Replaces characters one at a time, so an '&' that is produced is never escaped a second time.
std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string versionQueryUrl(const std::string& SW_Code) {
  return std::string("http://") + kMakerWebAddress + kVersionQueryPath + SW_Code;
}

std::string downloadAddress() {
  return std::string("https://") + kMakerWebAddress + "/Home/download/download.asp#DIZ9A40";
}

std::string versionQueryUserAgent(const std::string& SW_Version) {
  return "Quillon-SWX9T40/" + SW_Version;
}

std::string linkLabelText(const std::string& address, const std::string& text) {
  return "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(text) + "</a>";
}

// "VER. 1.010": the text after the blank is "1.010", characters 1, 3, 4 and 5 give "1010", and the
// result is 1010. Characters are code points read with nextCodePoint.
int Conv_Version(std::string_view Ver_str) {
  const std::size_t blank = Ver_str.find(' ');
  const std::string rest =
      trim(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
  // The first five characters; the second is the dot.
  std::string digits;
  std::size_t pos = 0;
  for (int k = 1; k <= 5; ++k) {
    // Fewer than five characters gives -1.
    if (pos >= rest.size()) return -1;
    const std::size_t begin = pos;
    nextCodePoint(rest, pos);
    if (k != 2) digits.append(rest, begin, pos - begin);
  }
  const std::optional<std::int32_t> value = parseDecimalText(digits);
  return value ? *value : -1;
}

bool isNewerVersion(std::string_view reply, std::string_view currentVersion) {
  // The size is checked before trimming, so padding counts toward the limit.
  if (reply.size() > kVersionReplyLimit) return false;
  const std::string trimmed = trim(reply);
  const std::string upper = asciiUpper(trimmed);
  // The no-version reply is compared upper-cased, so "ver. 0.000" matches too.
  if (upper.empty() || upper == kNoVersionReply) return false;
  const int current = Conv_Version(currentVersion);
  const int offered = Conv_Version(trimmed);
  // Equal versions are not newer, and either side failing to parse gives false.
  return current != -1 && offered != -1 && offered > current;
}

bool Check_Version(VersionSource& source, std::string_view SW_Version) {
  return isNewerVersion(source.fetchVersionText(), SW_Version);
}

}  // namespace quillon
