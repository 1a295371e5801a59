// The Port menu's model over a made-up list of ports: what each COM item
// shows of its device and whether it is there, the Devices submenu, and a
// COM item that follows a USB adapter by its serial number.

#include "PortMenu.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;

namespace {

const QList<PresentPort> kPorts{
    {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A12345"), QStringLiteral("FT232R USB UART"),
     QStringLiteral("FTDI")},
    {QStringLiteral("/dev/ttyS0"), QString(), QString(), QString()},
};

// Paths the system has that it does not list as serial ports, such as a pseudo-terminal.
bool exists(const QString& path) { return path == QLatin1String("/dev/pts/7") || path == QLatin1String("/dev/ttyS0"); }

}  // namespace

class PortMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void comItems_data() {
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::newRow("listed adapter") << "/dev/ttyUSB1"
                                    << "COM3\t/dev/ttyUSB1 - FT232R USB UART (FTDI, serial A12345)" << true;
    QTest::newRow("listed, nothing known") << "/dev/ttyS0"
                                           << "COM3\t/dev/ttyS0 - serial port" << true;
    QTest::newRow("not listed but there") << "/dev/pts/7"
                                          << "COM3\t/dev/pts/7" << true;
    QTest::newRow("gone") << "/dev/ttyUSB0"
                          << "COM3\t/dev/ttyUSB0 (not present)" << false;
    QTest::newRow("by serial number") << "serial:A12345"
                                      << "COM3\tserial:A12345 = /dev/ttyUSB1 - FT232R USB UART (FTDI, serial A12345)"
                                      << true;
    QTest::newRow("by serial number, any case") << "Serial: A12345"
                                                << "COM3\tSerial: A12345 = /dev/ttyUSB1 - FT232R USB UART (FTDI, "
                                                   "serial A12345)"
                                                << true;
    QTest::newRow("adapter not plugged in") << "serial:B999"
                                            << "COM3\tserial:B999 (not present)" << false;
  }
  void comItems() {
    QFETCH(QString, mapping);
    QFETCH(QString, text);
    QFETCH(bool, present);
    const PortMenu menu(kPorts, &exists);
    const ComItem item = menu.comItem(3, mapping);
    QCOMPARE(item.text, text);
    QCOMPARE(item.present, present);
    QCOMPARE(item.toolTip, QStringLiteral("COM3 stands for ") + text.mid(5));
  }

  void devicesListEveryPortAndMapByWhatLasts() {
    const PortMenu menu(kPorts, &exists);
    const QList<DeviceItem> items = menu.devices();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].text, QStringLiteral("/dev/ttyUSB1 - FT232R USB UART (FTDI, serial A12345)"));
    QCOMPARE(items[0].mapping, QStringLiteral("serial:A12345"));  // follows the adapter wherever it appears
    QCOMPARE(items[1].mapping, QStringLiteral("/dev/ttyS0"));     // a port without a serial number: its path
    QVERIFY(PortMenu({}, &exists).devices().isEmpty());
  }

  void serialMappingFollowsTheAdapter() {
    QCOMPARE(resolveMapping(QStringLiteral("serial:A12345"), kPorts), QStringLiteral("/dev/ttyUSB1"));
    // Plugged in again, it got another name.
    const QList<PresentPort> after{{QStringLiteral("/dev/ttyUSB4"), QStringLiteral("A12345"), {}, {}}};
    QCOMPARE(resolveMapping(QStringLiteral("serial:A12345"), after), QStringLiteral("/dev/ttyUSB4"));
    QCOMPARE(resolveMapping(QStringLiteral("serial:A12345"), {}), QString());
    // A path stays a path; "serial:" with no number is no serial mapping.
    QCOMPARE(resolveMapping(QStringLiteral("/dev/ttyUSB1"), {}), QStringLiteral("/dev/ttyUSB1"));
    QVERIFY(!isSerialMapping(QStringLiteral("serial:")));
    QVERIFY(isSerialMapping(QStringLiteral("SERIAL:x")));
  }
};

QTEST_GUILESS_MAIN(PortMenuTest)
#include "tst_port_menu.moc"
