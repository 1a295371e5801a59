// The station through a real serial device server: ser2net, started by the
// test on the loopback address in front of vantelor-sim on a pseudo-terminal,
// once as raw TCP and once as Telnet with COM port control. Real time, with
// waits generous enough for a loaded machine and the sanitizer build.

#include "BusScan.h"
#include "PtyStation.h"
#include "Ser2NetProcess.h"
#include "SimProcess.h"
#include "Station.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

using namespace vt;
using vt::test::Ser2NetProcess;
using vt::test::SimProcess;
using vt::test::stationOn;

namespace {

constexpr std::uint8_t kPollOpcode = 0x31;

// The frames of a start-up other than the polls and their replies, in order,
// as they went on the station's side of the wire.
struct StartUpTraffic {
  QList<QByteArray> sent;
  QList<QByteArray> received;
};

void startUp(Station& st, StartUpTraffic& t) {
  QObject::connect(&st.link(), &LinkEngine::frameEvent, &st, [&t](const FrameEvent& e) {
    if (e.opcode == kPollOpcode) return;
    (e.tx ? t.sent : t.received) << e.wire;
  });
  st.session().start();
  QTRY_VERIFY_WITH_TIMEOUT(st.tabsEnabled(), 60000);
  // The last command's answer may still be on its way as the tabs are enabled.
  QTRY_COMPARE_WITH_TIMEOUT(t.received.size(), t.sent.size(), 5000);
  QObject::disconnect(&st.link(), &LinkEngine::frameEvent, &st, nullptr);
}

bool carries(const QList<QByteArray>& frames, char byte) {
  for (const QByteArray& f : frames)
    if (f.contains(byte)) return true;
  return false;
}

// The rate the pseudo-terminal's line is set to now, as the server left it.
speed_t lineSpeed(const QString& device) {
  const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 0;
  termios t{};
  const speed_t s = ::tcgetattr(fd, &t) == 0 ? ::cfgetospeed(&t) : 0;
  ::close(fd);
  return s;
}

// A station whose COM1 stands for url.
std::unique_ptr<Station> stationAt(const QString& url, const QString& dir) {
  if (!StationConfig(dir).setValue(QStringLiteral("Ports/COM1"), url)) return nullptr;
  StationOptions o;
  o.settingsDir = dir;
  auto st = std::make_unique<Station>(o);
  st->load();
  return st;
}

}  // namespace

class NetStationTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (Ser2NetProcess::program().isEmpty()) QSKIP("ser2net is not installed (scripts/setup.sh installs it)");
  }
  void init() { vt::test::failOnAnyWarning(); }

  // What the station sends and hears in a start-up through either kind of
  // network port is what it sends and hears on the terminal itself.
  void startUpIsTheSameByteForByte() {
    QTemporaryDir dir;
    StartUpTraffic local;
    {
      SimProcess sim;
      auto st = stationOn(sim.device(), dir.path());
      startUp(*st, local);
      QVERIFY(st->tabsEnabled());
    }
    QVERIFY(!local.sent.isEmpty() && !local.received.isEmpty());
    // The IAC byte is among them, so that its escaping is put to the test.
    QVERIFY(carries(local.sent, char(0xFF)) || carries(local.received, char(0xFF)));
    for (const bool telnet : {false, true}) {
      SimProcess sim;
      QTemporaryDir d;
      Ser2NetProcess server(sim.device(), d.path());
      QVERIFY(server.start());
      auto st = stationOn(telnet ? server.telnetUrl() : server.rawUrl(), d.path());
      StartUpTraffic net;
      startUp(*st, net);
      QVERIFY(st->tabsEnabled());
      QCOMPARE(net.sent, local.sent);
      QCOMPARE(net.received, local.received);
      QVERIFY(st->session().caption().contains(telnet ? server.telnetUrl() : server.rawUrl()));
    }
  }

  // Through COM port control the Baud menu sets the line at the server's serial side.
  void baudPickSetsTheServersLine() {
    SimProcess sim;
    QTemporaryDir dir;
    Ser2NetProcess server(sim.device(), dir.path());
    QVERIFY(server.start());
    auto st = stationAt(server.telnetUrl(), dir.path());
    QVERIFY(st);
    struct Pick {
      int index;
      speed_t speed;
    };
    for (const Pick p : {Pick{2, B19200}, Pick{5, B57600}}) {
      st->session().ports().chooseBaudIndex(p.index);
      st->session().start();
      QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled() && st->session().caption().endsWith(QStringLiteral(" Online")), 60000);
      QCOMPARE(lineSpeed(sim.device()), p.speed);
    }
  }

  // The server goes away under a connected station and comes back: the loss is
  // told once, and the station reconnects on its own.
  void serverStoppedAndStartedAgain() {
    SimProcess sim;
    QTemporaryDir dir;
    Ser2NetProcess server(sim.device(), dir.path());
    QVERIFY(server.start());
    auto st = stationAt(server.rawUrl(), dir.path());
    QSignalSpy messages(st.get(), &Station::messageRequested);
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!st->tabsEnabled(), 10000);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Serial Port Lost"));
    QVERIFY(messages.at(0).at(1).toString().contains(server.rawUrl()));
    QVERIFY(!st->session().replugStatus().isEmpty());
    // Tries that find no server make the pause grow; none of them tells the operator.
    QTRY_VERIFY_WITH_TIMEOUT(st->session().replugStatus().contains(QStringLiteral("trying again in 4 s")), 15000);

    QVERIFY(server.start());
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    QCOMPARE(st->session().replugStatus(), QStringLiteral("Reconnected to %1").arg(server.rawUrl()));
    QCOMPARE(messages.size(), 1);
  }

  // No server there: the message names the host and the reason, within the
  // open's bound, and the window's events go on meanwhile.
  void serverNotThere_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    const quint16 closed = Ser2NetProcess::freePort();
    QTest::newRow("nothing listens")
        << QStringLiteral("tcp://127.0.0.1:%1").arg(closed)
        << QStringLiteral("Could not connect to 127.0.0.1 port %1: Connection refused.").arg(closed);
    QTest::newRow("no such host") << QStringLiteral("rfc2217://no-such-host.invalid:4001")
                                  << QStringLiteral("Could not connect to no-such-host.invalid port 4001: ");
  }
  void serverNotThere() {
    QFETCH(QString, url);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    auto st = stationAt(url, dir.path());
    QSignalSpy messages(st.get(), &Station::messageRequested);
    QElapsedTimer t;
    t.start();
    st->session().start();
    // The click returns at once: the connection is tried in the background.
    QVERIFY(messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
    QVERIFY2(t.elapsed() < 3000 + 2000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Could Not Open COM1"));
    QVERIFY2(messages.at(0).at(1).toString().contains(reason), qPrintable(messages.at(0).at(1).toString()));
    QVERIFY(!st->link().portIsOpen());
    QVERIFY(!st->tabsEnabled());
  }

  // The bus scan, the fast link and the frame log on a network port.
  void linkToolsOnANetworkPort() {
    SimProcess sim({QStringLiteral("--address"), QStringLiteral("7")});
    QTemporaryDir dir;
    Ser2NetProcess server(sim.device(), dir.path());
    QVERIFY(server.start());
    auto st = stationAt(server.telnetUrl(), dir.path());
    st->session().scanForUnits();
    QTRY_VERIFY_WITH_TIMEOUT(
        !st->session().busScan().running() && st->session().scanStatus() == QStringLiteral("1 unit answered"), 60000);
    QCOMPARE(st->session().busScan().hits().front().address, 7);
    QTRY_VERIFY_WITH_TIMEOUT(!st->link().portIsOpen(), 5000);

    st->useScannedUnit(0);
    st->chooseFastLink(true);
    st->setFrameLogging(true);
    QVERIFY(st->frameLogging());
    st->session().start();
    QTRY_VERIFY_WITH_TIMEOUT(st->tabsEnabled(), 60000);
    st->setFrameLogging(false);
    QFile f(st->frameLogPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().count('\n') > 20);
  }
};

QTEST_GUILESS_MAIN(NetStationTest)
#include "tst_net_station.moc"
