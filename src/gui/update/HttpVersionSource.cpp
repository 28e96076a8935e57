/*
 * Fetches the version text with a plain HTTP GET over a `QTcpSocket`. It blocks in a local event
 * loop until the reply ends, an error occurs or the deadline passes. Any failure, whether a bad
 * URL, a timeout, a socket error, an oversized reply or an unparsable reply, gives an empty
 * string.
 */
#include "gui/update/HttpVersionSource.h"

#include <utility>

#include <QByteArray>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include "core/shell/HttpMessage.h"

namespace quillon::gui {
namespace {

// Room for the status line and headers of any sensible reply, on top of the body.
constexpr qint64 kHeaderAllowance = 8192;

}  // namespace

HttpVersionSource::HttpVersionSource(QUrl url, std::string userAgent,
                                     std::chrono::milliseconds timeout)
    : url_(std::move(url)), userAgent_(std::move(userAgent)), timeout_(timeout) {}

std::string HttpVersionSource::fetchVersionText() {
  // Only `http` URLs with a host are fetched; any other scheme, or an invalid URL, returns empty
  // without any network use.
  if (!url_.isValid() || url_.scheme() != QStringLiteral("http") || url_.host().isEmpty()) {
    return {};
  }
  const int port = url_.port(80);
  QString pathAndQuery = url_.path(QUrl::FullyEncoded);
  if (url_.hasQuery()) pathAndQuery += QLatin1Char('?') + url_.query(QUrl::FullyEncoded);
  const std::string request =
      httpGetRequest(url_.host(QUrl::FullyEncoded).toStdString(), port, pathAndQuery.toStdString(),
                     kVersionQueryAccept, userAgent_);

  // The whole reply may hold at most 8192 bytes of status line and headers on top of
  // `kVersionReplyLimit` bytes of body.
  const qint64 limit = kHeaderAllowance + static_cast<qint64>(kVersionReplyLimit);
  QTcpSocket socket;
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QByteArray received;
  bool finished = false;
  bool failed = false;
  // Only the first outcome counts: later signals cannot change `failed` or quit the loop a second
  // time.
  const auto finish = [&](bool failure) {
    if (finished) return;
    finished = true;
    failed = failure;
    loop.quit();
  };
  const auto take = [&] {
    // Each read asks for at most one byte past the limit, enough to detect an oversized reply
    // without storing more of it.
    received += socket.read(limit + 1 - received.size());
    if (received.size() > limit) finish(true);  // not a version reply: stop reading now
  };

  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { finish(true); });
  QObject::connect(&socket, &QTcpSocket::connected, &loop,
                   [&] { socket.write(request.data(), static_cast<qint64>(request.size())); });
  QObject::connect(&socket, &QTcpSocket::readyRead, &loop, take);
  QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
    take();
    // `finish(failed)` keeps a failure already recorded by `take`; if `take` has already finished,
    // the call does nothing.
    finish(failed);
  });
  QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop,
                   [&](QAbstractSocket::SocketError error) {
                     // An HTTP/1.0 reply ends when the server closes the connection.
                     if (error == QAbstractSocket::RemoteHostClosedError) {
                       take();
                       finish(false);
                     } else {
                       finish(true);
                     }
                   });

  // The deadline starts before the connection attempt, so it covers connecting, sending and
  // receiving together.
  deadline.start(static_cast<int>(timeout_.count()));
  socket.connectToHost(url_.host(), static_cast<quint16>(port));
  // The window repaints meanwhile; clicks and keys wait until the reply is in.
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The handlers refer to local variables, so they are detached before `abort` can emit further
  // socket signals.
  QObject::disconnect(&socket, nullptr, &loop, nullptr);
  socket.abort();
  if (failed) return {};
  // An unparsable reply, or a body over `kVersionReplyLimit`, gives no value, and the empty string
  // is returned.
  const std::optional<std::string> body = httpReplyBody(
      std::string_view(received.constData(), static_cast<std::size_t>(received.size())),
      kVersionReplyLimit);
  return body.value_or(std::string());
}

}  // namespace quillon::gui
