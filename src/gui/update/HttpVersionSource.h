#pragma once

#include <chrono>
#include <string>

#include <QUrl>

#include "core/shell/VersionCheck.h"

namespace quillon::gui {

// The version query over the network: one HTTP/1.0 GET of `url` with the Accept header of the
// query and our user agent, without cookies and without following redirects. The user
// interface waits for it, repainting but taking no input, until the server has closed the
// connection or `timeout` has passed; a reply larger than a version reply is cut off at once.
class HttpVersionSource final : public VersionSource {
 public:
  HttpVersionSource(QUrl url, std::string userAgent,
                    std::chrono::milliseconds timeout = kVersionQueryTimeout);

  std::string fetchVersionText() override;

  const QUrl& url() const { return url_; }

 private:
  QUrl url_;
  std::string userAgent_;
  std::chrono::milliseconds timeout_;
};

}  // namespace quillon::gui
