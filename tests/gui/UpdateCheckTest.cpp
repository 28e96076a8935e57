// The update check: the main window's periodic check against a version server on this
// machine, and the manual check of the Software Options.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/shell/VersionCheck.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/shell/TFSoftOptions.h"
#include "gui/update/HttpVersionSource.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
using namespace std::chrono_literals;

namespace {

// A version server on 127.0.0.1: answers every request with `reply` (raw bytes, status line
// included) and closes, or keeps silent when `silent`. Records the requests it got.
class VersionServer : public QObject {
 public:
  QByteArray reply;
  bool silent = false;
  QList<QByteArray> requests;

  VersionServer() {
    QVERIFY(server_.listen(QHostAddress::LocalHost));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::destroyed, this, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
          *buffer += socket->readAll();
          if (!buffer->contains("\r\n\r\n")) return;
          requests << *buffer;
          if (silent) return;
          socket->write(reply);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QUrl url() const {
    return QUrl(QString("http://127.0.0.1:%1/home/download/GetversionSW.asp?nomesw=SWX9T40")
                    .arg(server_.serverPort()));
  }

 private:
  QTcpServer server_;
};

// Passes the query on and notes whether the update timer was running meanwhile.
class TimerWatchingSource final : public VersionSource {
 public:
  TimerWatchingSource(VersionSource& inner, QTimer*& timer) : inner_(inner), timer_(timer) {}
  std::string fetchVersionText() override {
    timerRanDuringCheck = timerRanDuringCheck || (timer_ && timer_->isActive());
    return inner_.fetchVersionText();
  }
  bool timerRanDuringCheck = false;

 private:
  VersionSource& inner_;
  QTimer*& timer_;
};

QByteArray ok(const QByteArray& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

}  // namespace

class UpdateCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void timerStartsWhenBothOptionsAreOn() {
    Harness h;
    h.writeFile("Quillon.xml",
                "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    h.start();
    QVERIFY(h.main().Timer_Update->isActive());
    QCOMPARE(h.main().Timer_Update->interval(), 60000);
  }

  void confirmingTheOptionsKeepsTheCountdownOfARunningTimer() {
    // Switching on a timer that already runs leaves it as it is: confirming the options must
    // not put the next check off again.
    Harness h;
    h.writeFile("Quillon.xml",
                "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    h.start();
    QTimer* timer = h.main().Timer_Update;
    QVERIFY(timer->isActive());
    QTest::qWait(1500);  // the timer counts whole seconds at this period
    const int before = timer->remainingTime();
    h.modal.expect([](QDialog& d) { static_cast<TFSoftOptions&>(d).Btn_OK->click(); });
    h.main().Btn_Opz->click();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    QVERIFY2(timer->remainingTime() <= before,
             qPrintable(QString("%1 > %2").arg(timer->remainingTime()).arg(before)));
  }

  void periodicCheckShowsAndHidesTheLink() {
    VersionServer server;
    HttpVersionSource source(server.url(), versionQueryUserAgent("1.009"));
    QTimer* timer = nullptr;
    TimerWatchingSource watching(source, timer);
    Harness h;
    h.versions.forwardTo = &watching;
    h.start();
    TFQuilloneFirmWare& w = h.main();
    timer = w.Timer_Update;
    w.Timer_Update->start();  // as when both options are on

    server.reply = ok("VER. 1.010");
    w.Timer_UpdateTimer();
    QCOMPARE(server.requests.size(), 1);
    const QByteArray request = server.requests[0];
    QVERIFY2(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=SWX9T40 HTTP/1.0\r\n"),
             request.constData());
    QVERIFY(request.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    QVERIFY(!request.contains("Cookie"));
    QVERIFY(w.LL_Update->isVisibleTo(&w));
    QCOMPARE(w.LL_Update->text(),
             QString("<a href=\"%1\">New Version Available. Click Here for more Details</a>")
                 .arg(QString::fromStdString(downloadAddress())));
    // Later checks every two hours.
    QVERIFY(w.Timer_Update->isActive());
    QCOMPARE(w.Timer_Update->interval(), 7200000);
    QVERIFY(!watching.timerRanDuringCheck);  // checks never overlap

    // The link opens the download page.
    emit w.LL_Update->linkActivated(QString::fromStdString(downloadAddress()));
    QCOMPARE(h.urls.opened, std::vector<std::string>{downloadAddress()});

    // Not newer, a redirect, a body far too large, an empty reply: the link goes away.
    for (const QByteArray& reply :
         {ok("VER. 1.009"), QByteArray("HTTP/1.0 302 Found\r\nLocation: http://x/\r\n\r\n"),
          ok(QByteArray(10 * 1024 * 1024, 'A')), QByteArray()}) {
      server.reply = ok("VER. 1.010");
      w.Timer_UpdateTimer();
      QVERIFY(w.LL_Update->isVisibleTo(&w));
      server.reply = reply;
      w.Timer_UpdateTimer();
      QVERIFY2(!w.LL_Update->isVisibleTo(&w), reply.left(40).constData());
      QCOMPARE(w.Timer_Update->interval(), 7200000);
    }
  }

  void unreachableOrSilentServerIsNoNewerVersion() {
    VersionServer server;
    server.silent = true;
    HttpVersionSource silent(server.url(), "test", 300ms);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(silent.fetchVersionText(), std::string());
    QVERIFY(clock.elapsed() < 5000);  // the time-out ends the wait

    // Nothing listens on this port.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    HttpVersionSource nobody(QUrl(QString("http://127.0.0.1:%1/v").arg(port)), "test", 2000ms);
    QCOMPARE(nobody.fetchVersionText(), std::string());
    // Only plain HTTP is asked.
    HttpVersionSource secure(QUrl("https://127.0.0.1/v"), "test", 300ms);
    QCOMPARE(secure.fetchVersionText(), std::string());
  }

  void manualCheckInTheOptions() {
    Harness h;
    h.start();
    h.state.enable_internet = true;
    h.state.enable_update = true;
    h.versions.reply = "VER. 1.010";
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      o.PC_Options->setCurrentWidget(o.TS_Con_Options);
      QVERIFY(!o.LL_Check_Update->isVisibleTo(&o));
      QVERIFY(o.Btn_Check_Update->isEnabled());
      o.Btn_Check_Update->click();
      QVERIFY(o.LL_Check_Update->isVisibleTo(&o));
      QCOMPARE(o.LL_Check_Update->text(),
               QString("<a href=\"%1\">New Version Available. Click Here for more Details</a>")
                   .arg(QString::fromStdString(downloadAddress())));
      emit o.LL_Check_Update->linkActivated(QString::fromStdString(downloadAddress()));
      h.versions.reply = "VER. 1.009";
      o.Btn_Check_Update->click();
      QCOMPARE(o.LL_Check_Update->text(), QString("No Update Available"));
      o.Btn_Cancel->click();
    });
    h.main().Btn_Opz->click();
    QCOMPARE(h.versions.calls, 2);
    QCOMPARE(h.urls.opened, std::vector<std::string>{downloadAddress()});
    // The next showing hides the result again.
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      o.PC_Options->setCurrentWidget(o.TS_Con_Options);
      QVERIFY(!o.LL_Check_Update->isVisibleTo(&o));
      o.Btn_Cancel->click();
    });
    h.main().Btn_Opz->click();
  }
};

QUILLON_GUI_TEST(UpdateCheckTest)
#include "UpdateCheckTest.moc"
