// The watch for a lost serial device to come back, under virtual time, with
// the system's view of paths and ports stood in for.

#include "DeviceWatch.h"
#include "ManualClock.h"
#include "TestSupport.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace vt;

namespace {

struct WatchRig {
  ManualClock clock;
  DeviceWatch watch{clock};
  QSet<QString> paths;       // paths that exist now
  QList<PresentPort> ports;  // serial ports the system lists now
  int listings = 0;
  QSignalSpy returned{&watch, &DeviceWatch::returned};

  WatchRig() {
    watch.setPathCheck([this](const QString& p) { return paths.contains(p); });
    watch.setPortLister([this] {
      ++listings;
      return ports;
    });
  }
  QString returnedPath() const { return returned.isEmpty() ? QString() : returned.last().at(0).toString(); }
};

}  // namespace

class DeviceWatchTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Back at its own path: reported once it has been there for two checks in a row.
  void samePath() {
    WatchRig r;
    r.watch.watch({QStringLiteral("/dev/ttyUSB0"), QString(), QString()});
    r.clock.advanceMs(2000);
    QCOMPARE(r.returned.size(), 0);
    QCOMPARE(r.listings, 0);  // no serial number: the list of ports is never asked for
    r.paths << QStringLiteral("/dev/ttyUSB0");
    r.clock.advanceMs(DeviceWatch::kCheckMs);
    QCOMPARE(r.returned.size(), 0);
    r.clock.advanceMs(DeviceWatch::kCheckMs);
    QCOMPARE(r.returned.size(), 1);
    QCOMPARE(r.returnedPath(), QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(!r.watch.watching());
    r.clock.advanceMs(2000);
    QCOMPARE(r.returned.size(), 1);
  }

  // A device that flickers (there at one check, gone at the next) is not taken.
  void flickerIsNotAReturn() {
    WatchRig r;
    r.watch.watch({QStringLiteral("/dev/ttyUSB0"), QString(), QString()});
    for (int i = 0; i < 20; ++i) {
      if (i % 2)
        r.paths << QStringLiteral("/dev/ttyUSB0");
      else
        r.paths.clear();
      r.clock.advanceMs(DeviceWatch::kCheckMs);
    }
    QCOMPARE(r.returned.size(), 0);
    QVERIFY(r.watch.watching());
  }

  // A USB adapter back under a new name is found by its name under
  // /dev/serial/by-id, which carries its serial number: at once, without listing the ports.
  void byIdNameNewDevice() {
    WatchRig r;
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    r.watch.setResolver([&](const QString& p) { return p == byId ? QStringLiteral("/dev/ttyUSB1") : QString(); });
    r.watch.watch({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A50285BI"), byId});
    r.clock.advanceMs(2000);
    r.paths << byId << QStringLiteral("/dev/ttyUSB1");
    r.clock.advanceMs(2 * DeviceWatch::kCheckMs);
    QCOMPARE(r.returnedPath(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(r.listings, 0);
  }

  // Without a by-id name, the serial number is looked for in the list of
  // ports, once a minute; another adapter is not taken for it.
  void sameSerialNumberNewName() {
    WatchRig r;
    r.watch.watch({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A50285BI"), QString()});
    r.ports = {{QStringLiteral("/dev/ttyUSB3"), QStringLiteral("FT0001"), {}, {}}};
    r.paths << QStringLiteral("/dev/ttyUSB3");
    r.clock.advanceMs(4000);
    QCOMPARE(r.returned.size(), 0);
    r.ports << PresentPort{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A50285BI"), {}, {}};
    r.paths << QStringLiteral("/dev/ttyUSB1");
    QVERIFY(r.clock.runUntil([&] { return !r.returned.isEmpty(); }, 70000));
    QCOMPARE(r.returnedPath(), QStringLiteral("/dev/ttyUSB1"));
    QVERIFY(r.clock.nowMs() >= 60000);
    QCOMPARE(r.listings, 2);  // at the first check and a minute later
  }

  void stopEndsTheWatch() {
    WatchRig r;
    r.watch.watch({QStringLiteral("/dev/ttyUSB0"), QString(), QString()});
    r.watch.stop();
    r.paths << QStringLiteral("/dev/ttyUSB0");
    r.clock.advanceMs(2000);
    QCOMPARE(r.returned.size(), 0);
  }
};

QTEST_GUILESS_MAIN(DeviceWatchTest)
#include "tst_device_watch.moc"
