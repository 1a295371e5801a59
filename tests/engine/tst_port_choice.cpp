// The station's COM items over a made-up list of ports: a "serial:" mapping
// is looked up as the port is opened, so the station finds the adapter under
// whatever name it has now; picking a port in Devices maps the chosen COM
// item to it in VANTELOR.INI.

#include "IniText.h"
#include "ManualClock.h"
#include "PortCtl.h"
#include "Station.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;

namespace {

struct Rig {
  QTemporaryDir dir;
  ManualClock clock;
  QList<PresentPort> ports;
  std::unique_ptr<Station> station;

  explicit Rig(const QByteArray& ini) {
    QFile f(dir.filePath(QStringLiteral("VANTELOR.INI")));
    if (f.open(QIODevice::WriteOnly)) f.write(ini);
    f.close();
    StationOptions o;
    o.settingsDir = dir.path();
    o.clock = &clock;
    o.portLister = [this] { return ports; };
    station = std::make_unique<Station>(o);
  }

  QString iniValue(const QString& key) const {
    QFile f(dir.filePath(QStringLiteral("VANTELOR.INI")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return IniText(QString::fromUtf8(f.readAll())).value(key).value_or(QString());
  }
};

}  // namespace

class PortChoiceTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void serialMappingOpensWhereTheAdapterIsNow() {
    Rig r("[Ports]\nCOM1=serial:A12345\n[Link]\nSimulate=false\n");
    r.ports = {{QStringLiteral("/nonexistent/ttyUSB1"), QStringLiteral("A12345"), QStringLiteral("FT232R"), {}}};
    r.station->load();
    r.station->session().ports().refreshPorts();  // the Port menu opens
    QVERIFY(!r.station->session().ports().simulated());
    QCOMPARE(r.station->session().ports().comItem(1).text,
             QStringLiteral("COM1\tserial:A12345 = /nonexistent/ttyUSB1 - FT232R (serial A12345)"));
    QSignalSpy messages(r.station.get(), &Station::messageRequested);
    r.station->session().start();
    QCOMPARE(messages.count(), 1);  // no such device here: it cannot be opened, and says so
    QCOMPARE(r.station->link().port()->device(), QStringLiteral("/nonexistent/ttyUSB1"));
    // Plugged in again it has another name; the menu has not been opened since.
    r.ports = {{QStringLiteral("/nonexistent/ttyUSB4"), QStringLiteral("A12345"), {}, {}}};
    r.station->session().start();
    QCOMPARE(r.station->link().port()->device(), QStringLiteral("/nonexistent/ttyUSB4"));
    // Gone altogether: the mapping itself is what could not be opened.
    r.ports.clear();
    r.station->session().start();
    QCOMPARE(r.station->link().port()->device(), QStringLiteral("serial:A12345"));
    QCOMPARE(messages.count(), 3);
  }

  void pickingADeviceMapsTheChosenComItem() {
    Rig r("; the operator's comment\n[Ports]\nCOM1=/dev/ttyS0\n");
    r.ports = {
        {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT1"), QStringLiteral("Adapter"), QStringLiteral("Maker")},
        {QStringLiteral("/dev/ttyACM0"), QString(), QStringLiteral("Modem"), {}}};
    r.station->load();
    r.station->session().ports().refreshPorts();  // the Port menu opens
    r.station->session().ports().chooseComPort(3);
    QCOMPARE(r.station->session().ports().deviceItems().size(), 2);
    r.station->session().ports().chooseDevice(0);
    QCOMPARE(r.iniValue(QStringLiteral("Ports/COM3")), QStringLiteral("serial:FT1"));
    QCOMPARE(r.station->session().ports().deviceFor(3), QStringLiteral("serial:FT1"));
    r.station->session().ports().chooseDevice(1);
    QCOMPARE(r.iniValue(QStringLiteral("Ports/COM3")), QStringLiteral("/dev/ttyACM0"));
    // The other items and the rest of the file stay as they were.
    QCOMPARE(r.iniValue(QStringLiteral("Ports/COM1")), QStringLiteral("/dev/ttyS0"));
    QFile f(r.dir.filePath(QStringLiteral("VANTELOR.INI")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("; the operator's comment\n"));
    // An index the submenu does not have changes nothing.
    r.station->session().ports().chooseDevice(2);
    r.station->session().ports().chooseDevice(-1);
    QCOMPARE(r.station->session().ports().deviceFor(3), QStringLiteral("/dev/ttyACM0"));
  }
};

QTEST_GUILESS_MAIN(PortChoiceTest)
#include "tst_port_choice.moc"
