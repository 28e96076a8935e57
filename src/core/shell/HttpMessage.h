#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// An HTTP/1.0 GET request: the request line, Host (with the port when it is not 80),
// Accept, User-Agent, and the blank line. No cookies are ever sent.
std::string httpGetRequest(std::string_view host, int port, std::string_view pathAndQuery,
                           std::string_view accept, std::string_view userAgent);

// The body of a complete HTTP/1.x reply, read until the server closed the connection, when
// the status is 200 and the body is whole: not shorter than its Content-Length (cut to it when
// longer), not sent in chunks, and at most `bodyLimit` bytes. Empty for anything else: an
// error or redirect status (redirects are never followed), a broken status line, missing
// headers, a body cut short or too long.
std::optional<std::string> httpReplyBody(std::string_view reply, std::size_t bodyLimit);

}  // namespace quillon
