// The remote control's server on a real loopback socket, the station against
// its simulated unit in virtual time: the bounds hold before a body is read,
// the panel's files are served and nothing beside them, and the WebSocket is
// refused without the token, pushes the status and runs commands.

#include "RemoteRig.h"
#include "RemoteServer.h"
#include "RemoteService.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>

using namespace vt;
using namespace vt::test;

namespace {

// One exchange on a fresh connection: what the server answered before it closed.
QByteArray exchange(quint16 port, const QByteArray& raw) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  if (!s.waitForConnected(3000)) return {};
  s.write(raw);
  QByteArray answer;
  const bool closed = QTest::qWaitFor(
      [&] {
        answer += s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
      },
      5000);
  if (!closed) return {};
  return answer + s.readAll();
}

int statusOf(const QByteArray& answer) { return answer.mid(9, 3).toInt(); }

// The station's own remote control on a free loopback port, online, with a panel of one page.
struct ServerRig {
  QTemporaryDir web;
  std::unique_ptr<SimStation> sim;
  CommandLog log;
  ManualClock& clock;
  QString token;

  ServerRig() : sim(makeStation(web)), clock(sim->clock) {
    Station& s = *sim->station;
    s.load();
    log.watch(s);
    s.session().start();
    [&] { QVERIFY(clock.runUntil([&] { return s.tabsEnabled(); }, 20000)); }();
    log.commands.clear();
    remote::Endpoint e;
    e.address = QHostAddress::LocalHost;
    e.port = 0;
    s.remote().runAt(e);
    token = s.remote().token();
  }
  static std::unique_ptr<SimStation> makeStation(const QTemporaryDir& web) {
    QFile page(web.filePath(QStringLiteral("index.html")));
    page.open(QIODevice::WriteOnly);
    page.write("<p>panel</p>");
    page.close();
    StationOptions o;
    o.webDir = web.path();
    return std::make_unique<SimStation>(o);
  }
  remote::RemoteServer& server() { return *sim->station->remote().server(); }
  QUrl events(const QString& t) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/api/events?token=%2").arg(server().port()).arg(t));
  }
};

}  // namespace

class RemoteServerTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { failOnAnyWarning(); }

  void httpOnTheSocket() {
    ServerRig r;
    const quint16 port = r.server().port();
    const QByteArray post = request("POST", "/api/preset/5/recall", {}, r.token.toLatin1());
    const QByteArray answer = exchange(port, post);
    QCOMPARE(statusOf(answer), 202);
    QVERIFY(answer.contains("Connection: close"));
    r.clock.advanceMs(300);
    QCOMPARE(r.log.commands, QStringList{QStringLiteral("32 05")});

    // The length alone refuses the body: the server answers without waiting for it.
    QCOMPARE(statusOf(exchange(port, "POST /api/move HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n")), 413);
    QCOMPARE(statusOf(exchange(port, "GET / HTTP/1.1\r\n\r\n")), 200);
    QVERIFY(exchange(port, "GET / HTTP/1.1\r\n\r\n").endsWith("<p>panel</p>"));
    QCOMPARE(statusOf(exchange(port, "GET /../index.html HTTP/1.1\r\n\r\n")), 404);
    QCOMPARE(statusOf(exchange(port, "GET /VANTELOR.INI HTTP/1.1\r\n\r\n")), 404);
    QCOMPARE(statusOf(exchange(port, "GET /api/status HTTP/1.1\r\n\r\n")), 401);
  }

  // A request that never ends is answered (408) once its time is up, and its connection freed.
  void slowRequestIsCut() {
    ServerRig r;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, r.server().port());
    QVERIFY(s.waitForConnected(3000));
    s.write("GET /api/status HTTP/1.1\r\n");
    QVERIFY(s.waitForBytesWritten(1000));
    QTest::qWait(50);
    r.clock.advanceMs(remote::kRequestTimeoutMs);
    QVERIFY(QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState || s.bytesAvailable(); }, 3000));
    QCOMPARE(statusOf(s.readAll()), 408);
  }

  void webSocket() {
    ServerRig r;
    {
      // Without the token the handshake is answered with 401 and no WebSocket is made.
      QCOMPARE(statusOf(exchange(r.server().port(), "GET /api/events HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\n"
                                                   "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")),
               401);
      QWebSocket wrong;
      wrong.open(r.events(QStringLiteral("nope")));
      QVERIFY(QTest::qWaitFor([&] { return wrong.state() == QAbstractSocket::UnconnectedState; }, 3000));
      QCOMPARE(r.server().clientCount(), 0);
    }
    QWebSocket ws;
    QList<QJsonObject> got;
    connect(&ws, &QWebSocket::textMessageReceived, this,
            [&](const QString& t) { got << QJsonDocument::fromJson(t.toUtf8()).object(); });
    ws.open(r.events(r.token));
    QVERIFY(QTest::qWaitFor([&] { return !got.isEmpty(); }, 3000));
    QCOMPARE(got[0].value("status").toObject().value("link").toString(), QStringLiteral("answering"));

    ws.sendTextMessage(QStringLiteral(R"({"path":"/api/preset/7/recall"})"));
    QVERIFY(QTest::qWaitFor([&] { return got.last().contains("reply"); }, 3000));
    QCOMPARE(got.last().value("reply").toObject().value("status").toInt(), 202);
    ws.sendTextMessage(QStringLiteral(R"({"path":"/api/jog","body":{"pan":7}})"));
    QVERIFY(QTest::qWaitFor([&] { return got.last().value("reply").toObject().value("status").toInt() == 400; }, 3000));

    // A move: the status that follows is pushed without being asked for.
    ws.sendTextMessage(QStringLiteral(R"({"path":"/api/move","body":{"pan":30,"tilt":10}})"));
    QVERIFY(QTest::qWaitFor([&] { return got.last().value("reply").toObject().value("status").toInt() == 202; }, 3000));
    const qsizetype before = got.size();
    for (int i = 0; i < 20; ++i) {
      r.clock.advanceMs(100);
      QTest::qWait(5);
    }
    QCOMPARE(r.log.commands, (QStringList{QStringLiteral("32 07"), QStringLiteral("33 2C 01 64 00")}));
    QVERIFY(QTest::qWaitFor([&] { return got.size() > before; }, 3000));
    QVERIFY(got.last().contains("status"));
    // An oversized message closes the WebSocket.
    ws.sendTextMessage(QString(remote::kMaxBodyBytes + 1, QLatin1Char(' ')));
    QVERIFY(QTest::qWaitFor([&] { return ws.state() == QAbstractSocket::UnconnectedState; }, 3000));
  }
};

QTEST_GUILESS_MAIN(RemoteServerTest)
#include "tst_remote_server.moc"
