/*
 * Builds a plain HTTP/1.0 GET request and reads a whole reply back: the reply is split at its
 * first blank line, the status line must say 200, the Content-Length and Transfer-Encoding headers
 * are checked, and the body is cut to its length and held to a size limit.
 */
#include "core/shell/HttpMessage.h"

#include "core/text/TextUtil.h"

namespace quillon {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a header value of decimal digits only; empty when it is anything else or too large.
std::optional<std::size_t> contentLength(std::string_view value) {
  const std::string text = trim(value);
  // At most 12 digits keep the value below 10^12; a longer length is refused rather than parsed.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t n = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

std::string httpGetRequest(std::string_view host, int port, std::string_view pathAndQuery,
                           std::string_view accept, std::string_view userAgent) {
  std::string request = "GET ";
  // An empty path would leave the request line without a target, so "/" is sent instead.
  request += pathAndQuery.empty() ? std::string_view("/") : pathAndQuery;
  request += " HTTP/1.0\r\nHost: ";
  request += host;
  if (port != 80) request += ":" + std::to_string(port);
  request += "\r\nAccept: ";
  request += accept;
  request += "\r\nUser-Agent: ";
  request += userAgent;
  request += "\r\n\r\n";
  return request;
}

std::optional<std::string> httpReplyBody(std::string_view reply, std::size_t bodyLimit) {
  // Headers end at the first blank line; servers that end lines with a bare LF are accepted.
  std::size_t headerEnd = reply.find("\r\n\r\n");
  std::size_t bodyStart = headerEnd + 4;
  const std::size_t lfEnd = reply.find("\n\n");
  // Whichever blank line comes first ends the headers: in "A\n\nB\r\n\r\n" the LF pair at 1 wins
  // and the body starts at 3.
  if (lfEnd != std::string_view::npos &&
      (headerEnd == std::string_view::npos || lfEnd < headerEnd)) {
    headerEnd = lfEnd;
    bodyStart = lfEnd + 2;
  }
  if (headerEnd == std::string_view::npos) return std::nullopt;

  const std::string_view head = reply.substr(0, headerEnd);
  std::size_t lineEnd = head.find('\n');
  // With no header after the status line, lineEnd is npos and the whole head is the status line.
  // It must read like "HTTP/1.1 200 OK" or "HTTP/1.0 200": position 12 must be a blank or CR, so
  // "HTTP/1.1 2000" is refused.
  std::string_view statusLine = head.substr(0, lineEnd);
  // "HTTP/1.x 200 ..." and nothing else counts as a success.
  if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || !isDigit(statusLine[7]) ||
      statusLine[8] != ' ' || statusLine.substr(9, 3) != "200" ||
      (statusLine.size() > 12 && statusLine[12] != ' ' && statusLine[12] != '\r')) {
    return std::nullopt;
  }

  std::optional<std::size_t> length;
  // Each pass takes the line after lineEnd. Lines without a colon are skipped, and header names
  // are compared in upper case.
  while (lineEnd != std::string_view::npos) {
    const std::size_t next = head.find('\n', lineEnd + 1);
    const std::string_view line = head.substr(
        lineEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - lineEnd - 1);
    lineEnd = next;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = asciiUpper(trim(line.substr(0, colon)));
    const std::string_view value = line.substr(colon + 1);
    if (name == "CONTENT-LENGTH") {
      length = contentLength(value);
      // A malformed length refuses the whole reply; a later Content-Length header replaces an
      // earlier one.
      if (!length) return std::nullopt;
    } else if (name == "TRANSFER-ENCODING" && asciiUpper(trim(value)) != "IDENTITY") {
      return std::nullopt;  // chunks belong to HTTP/1.1, which was not asked for
    }
  }

  std::string_view body = reply.substr(bodyStart);
  if (length) {
    // With Content-Length 5, the body "hello!" gives "hello", but "hell" was cut short and is
    // refused.
    if (body.size() < *length) return std::nullopt;
    body = body.substr(0, *length);
  }
  // The limit is checked after the cut to Content-Length, so bytes past that length do not count
  // against it.
  if (body.size() > bodyLimit) return std::nullopt;
  return std::string(body);
}

}  // namespace quillon
