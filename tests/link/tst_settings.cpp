// The settings files: VANTELOR.BIN (port and baud rate, menus, caption) and
// VANTELOR.INI (device of each COM port, simulated unit), on real files.

#include "LinkFixtures.h"
#include "PortSettings.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vt;
using vt::test::hex;
using vt::test::hexText;

namespace {

const QString kCaption = QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using COM%1 At %2");

QString readHex(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  const QByteArray b = f.readAll();
  return hexText(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())));
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool writeFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

bool writeHex(const QString& path, const QString& text) {
  const auto b = hex(text);
  return writeFile(path, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
}

// A directory path below a regular file: nothing can be created in it, also as root.
QString unusableDir(const QTemporaryDir& tmp) {
  const QString blocker = tmp.filePath(QStringLiteral("blocker"));
  writeFile(blocker, "x");
  return blocker + QStringLiteral("/settings");
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void firstRunCreatesFile() {
    QTemporaryDir tmp;
    PortSettings s(tmp.path());
    QVERIFY(s.load());
    QCOMPARE(readHex(s.filePath()), QStringLiteral("01 00 80 25 00 00"));
    QCOMPARE(s.checkedComPort(), 1);
    QCOMPARE(s.checkedBaudIndex(), 0);
    QCOMPARE(s.caption(LinkState::Offline),
             QStringLiteral("Dual Camera Remote Control Emulator Ver 2.40 Using COM1 At 9600 Offline"));
  }

  // An existing file is read, corrected in memory only, and never rewritten by loading.
  void loadExisting_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("baudIndex");  // -1: no item marked

    QTest::newRow("COM8 at 57600") << "08 00 00 E1 00 00" << 8 << 57600 << 5;
    QTest::newRow("COM4 at 14400") << "04 00 40 38 00 00" << 4 << 14400 << 1;
    QTest::newRow("COM5 at 28800") << "05 00 80 70 00 00" << 5 << 28800 << 3;
    QTest::newRow("port 12") << "0C 00 80 25 00 00" << 1 << 9600 << 0;
    QTest::newRow("port 0") << "00 00 00 4B 00 00" << 1 << 19200 << 2;
    QTest::newRow("port -1") << "FF FF 00 96 00 00" << 1 << 38400 << 4;
    QTest::newRow("baud 0") << "03 00 00 00 00 00" << 3 << 9600 << 0;
    QTest::newRow("baud 115200") << "02 00 00 C2 01 00" << 2 << 115200 << -1;
    QTest::newRow("baud 14401, no item") << "02 00 41 38 00 00" << 2 << 14401 << -1;
    // A damaged file: a field cut short or out of range takes its default.
    QTest::newRow("baud -1") << "02 00 FF FF FF FF" << 2 << 9600 << 0;
    QTest::newRow("baud 128") << "05 00 80 00 00 00" << 5 << 9600 << 0;
    QTest::newRow("baud 921600") << "05 00 00 10 0E 00" << 5 << 9600 << 0;
    QTest::newRow("empty file") << "" << 1 << 9600 << 0;
    QTest::newRow("one byte") << "05" << 1 << 9600 << 0;
    QTest::newRow("port only") << "04 00" << 4 << 9600 << 0;
    QTest::newRow("baud one byte") << "05 00 80" << 5 << 9600 << 0;
    QTest::newRow("baud two bytes") << "05 00 00 4B" << 5 << 9600 << 0;
    QTest::newRow("baud three bytes") << "05 00 00 C2 01" << 5 << 9600 << 0;
    QTest::newRow("longer than six bytes") << "06 00 00 4B 00 00 FF FF" << 6 << 19200 << 2;
  }

  void loadExisting() {
    QFETCH(QString, file);
    QFETCH(int, port);
    QFETCH(int, baud);
    QTemporaryDir tmp;
    PortSettings s(tmp.path());
    QVERIFY(writeHex(s.filePath(), file));

    QVERIFY(s.load());
    QCOMPARE(s.ComPort(), port);
    QCOMPARE(s.checkedComPort(), port);
    QCOMPARE(int(s.BaudRate()), baud);
    QTEST(s.checkedBaudIndex(), "baudIndex");
    QCOMPARE(s.caption(LinkState::Offline), kCaption.arg(port).arg(baud) + QStringLiteral(" Offline"));
    QCOMPARE(readHex(s.filePath()), hexText(hex(file)));
  }

  // A menu choice writes both fields from memory and drops the state text;
  // the next run reads the choice back.
  void menuChoice_data() {
    QTest::addColumn<QString>("file");  // empty: first run
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("baudIndex");

    QTest::newRow("COM5") << ""
                          << "port" << 5 << "05 00 80 25 00 00" << 5 << 9600 << 0;
    QTest::newRow("57600") << ""
                           << "baud" << 5 << "01 00 00 E1 00 00" << 1 << 57600 << 5;
    QTest::newRow("COM3 keeps an unlisted baud") << "02 00 00 C2 01 00"
                                                 << "port" << 3 << "03 00 00 C2 01 00" << 3 << 115200 << -1;
    QTest::newRow("19200 writes the corrected port") << "0C 00 80 25 00 00"
                                                     << "baud" << 2 << "01 00 00 4B 00 00" << 1 << 19200 << 2;
  }

  void menuChoice() {
    QFETCH(QString, file);
    QFETCH(QString, menu);
    QFETCH(int, item);
    QFETCH(int, port);
    QFETCH(int, baud);
    QTemporaryDir tmp;
    PortSettings s(tmp.path());
    if (!file.isEmpty()) QVERIFY(writeHex(s.filePath(), file));
    QVERIFY(s.load());

    QVERIFY(menu == QLatin1String("port") ? s.chooseComPort(item) : s.chooseBaudIndex(item));
    QTEST(readHex(s.filePath()), "written");
    QCOMPARE(s.checkedComPort(), port);
    QTEST(s.checkedBaudIndex(), "baudIndex");
    QCOMPARE(s.caption(LinkState::None), kCaption.arg(port).arg(baud));

    PortSettings next(tmp.path());
    QVERIFY(next.load());
    QCOMPARE(next.ComPort(), port);
    QCOMPARE(int(next.BaudRate()), baud);
  }

  void menuOutOfRangeRefused() {
    QTemporaryDir tmp;
    PortSettings s(tmp.path());
    QVERIFY(s.load());
    QVERIFY(!s.chooseComPort(9));
    QVERIFY(!s.chooseBaudIndex(6));
    QCOMPARE(s.ComPort(), 1);
    QCOMPARE(int(s.BaudRate()), 9600);
    QCOMPARE(readHex(s.filePath()), QStringLiteral("01 00 80 25 00 00"));
  }

  // Failure is reported; the station goes on with the values in memory.
  void unwritableDirectory() {
    QTemporaryDir tmp;
    PortSettings s(unusableDir(tmp));
    QVERIFY(!s.load());
    QCOMPARE(s.ComPort(), 1);
    QCOMPARE(int(s.BaudRate()), 9600);
    QCOMPARE(s.checkedBaudIndex(), 0);
    QVERIFY(!s.chooseComPort(4));
    QCOMPARE(s.ComPort(), 4);
    QVERIFY(!s.chooseBaudIndex(3));
    QCOMPARE(int(s.BaudRate()), 28800);

    StationConfig c(unusableDir(tmp));
    c.load();
    QVERIFY(!c.setSimulate(true));
    QVERIFY(c.simulate());
  }

  // Loading reads only: no file is created, an existing one keeps its bytes.
  void stationLoadWritesNothing() {
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    c.load();
    QVERIFY(!QFile::exists(c.filePath()));
    for (int n = 1; n <= 8; ++n) QCOMPARE(c.deviceFor(n), StationConfig::defaultDeviceFor(n));
    QCOMPARE(c.deviceFor(0), c.deviceFor(1));
    QCOMPARE(c.deviceFor(9), c.deviceFor(1));

    const QByteArray text = "; the operator's notes\n[Ports]\nCOM3 = /dev/ttyUSB0\n";
    QVERIFY(writeFile(c.filePath(), text));
    StationConfig again(tmp.path());
    again.load();
    QCOMPARE(again.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(readAll(c.filePath()), text);
  }

  // Values in a serialised form are outside data the station does not decode:
  // they count as not set, the other keys keep their values, and the file
  // keeps the operator's text, also when the station stores a setting.
  void stationSerialisedValuesCountAsNotSet_data() {
    QTest::addColumn<QByteArray>("com1");
    QTest::addColumn<QString>("device");  // empty: the default device
    QTest::newRow("huge variant") << QByteArray("@Variant(\\0\\0\\0\\x31\\xff\\xff\\xff\\xf0)") << QString();
    QTest::newRow("byte array") << QByteArray("@ByteArray(/dev/ttyUSB9)") << QString();
    QTest::newRow("rectangle") << QByteArray("@Rect(0 0 10 10)") << QString();
    QTest::newRow("quoted text") << QByteArray("\"@home/tty\"") << QStringLiteral("@home/tty");
    QTest::newRow("plain path") << QByteArray("/dev/ttyACM0") << QStringLiteral("/dev/ttyACM0");
  }
  void stationSerialisedValuesCountAsNotSet() {
    QFETCH(QByteArray, com1);
    QFETCH(QString, device);
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    const QByteArray text = "[Ports]\nCOM1=" + com1 + "\nCOM3=/dev/ttyUSB0\n";
    QVERIFY(writeFile(c.filePath(), text));
    c.load();
    QCOMPARE(c.deviceFor(1), device.isEmpty() ? StationConfig::defaultDeviceFor(1) : device);
    QCOMPARE(c.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(readAll(c.filePath()), text);
    QVERIFY(c.setSimulate(true));
    QCOMPARE(readAll(c.filePath()), text + "\n[Link]\nSimulate=true\n");
  }

  // A stored setting changes its own line only; other lines, comments and
  // line endings stay; storing the value the file already holds writes nothing.
  void stationStoresOneLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("changed in place") << QByteArray("; keep me\n[Link]\nsimulate = false\n[Ports]\nCOM1=x\n")
                                      << "Link/Simulate"
                                      << "true" << QByteArray("; keep me\n[Link]\nsimulate = true\n[Ports]\nCOM1=x\n");
    QTest::newRow("added to its section")
        << QByteArray("[Link]\nOther=1\n\n[Ports]\nCOM1=x\n") << "Link/Simulate"
        << "true" << QByteArray("[Link]\nOther=1\nSimulate=true\n\n[Ports]\nCOM1=x\n");
    QTest::newRow("CRLF kept") << QByteArray("[Ports]\r\nCOM1=x\r\n") << "Factory/Password"
                               << "4711" << QByteArray("[Ports]\r\nCOM1=x\r\n\r\n[Factory]\r\nPassword=4711\r\n");
    // Found by the settings fuzzer: the added section must be found again.
    // A file whose lines end in a CR alone keeps them, and the lines added end so too.
    QTest::newRow("CR-only line ends") << QByteArray("a=1\r\r") << "Link/Simulate"
                                       << "true" << QByteArray("a=1\r\r[Link]\rSimulate=true\r");
    QTest::newRow("CR-only, changed in place")
        << QByteArray("[Ports]\rCOM1=x\r[Link]\rSimulate=false\r; end\r") << "Link/Simulate"
        << "true" << QByteArray("[Ports]\rCOM1=x\r[Link]\rSimulate=true\r; end\r");
    QTest::newRow("CR-only, added to its section")
        << QByteArray("[Link]\rOther=1\r\r[Ports]\rCOM1=x") << "Link/Simulate"
        << "true" << QByteArray("[Link]\rOther=1\rSimulate=true\r\r[Ports]\rCOM1=x");
    // Lines of white space at the end stay where they are, whatever the
    // white space (\240 and \205 are Latin-1 no-break space and next line).
    QTest::newRow("trailing blank lines kept")
        << QByteArray("[Ports]\nCOM1=x\n\n \t\n\n") << "Link/Simulate"
        << "true" << QByteArray("[Ports]\nCOM1=x\n\n \t\n\n[Link]\nSimulate=true\n");
    QTest::newRow("trailing Latin-1 white space kept")
        << QByteArray("[Ports]\r\nCOM1=x\r\n\240\r\n\205\r\n") << "Link/Simulate"
        << "true" << QByteArray("[Ports]\r\nCOM1=x\r\n\240\r\n\205\r\n[Link]\r\nSimulate=true\r\n");
    QTest::newRow("last line without an end") << QByteArray("[Ports]\r\nCOM1=x") << "Ports/COM2"
                                              << "y" << QByteArray("[Ports]\r\nCOM1=x\r\nCOM2=y\r\n");
    QTest::newRow("mixed line ends") << QByteArray("[Ports]\nCOM1=x\r\n") << "Link/Simulate"
                                     << "true" << QByteArray("[Ports]\nCOM1=x\r\n\n[Link]\nSimulate=true\n");
    QTest::newRow("CRLF, changed in place") << QByteArray("[Link]\r\nSimulate=false\r\n") << "Link/Simulate"
                                            << "true" << QByteArray("[Link]\r\nSimulate=true\r\n");
    // A file in another code page than UTF-8: the lines the station does not
    // change keep their bytes (octal escapes: \374 is a Latin-1 u umlaut).
    QTest::newRow("Latin-1 comment") << QByteArray("; Kamera S\374d\n[Link]\nSimulate=false\n") << "Link/Simulate"
                                     << "true" << QByteArray("; Kamera S\374d\n[Link]\nSimulate=true\n");
    QTest::newRow("Latin-1 value elsewhere")
        << QByteArray("[Ports]\nCOM1=/dev/caf\351\n") << "Link/Simulate"
        << "true" << QByteArray("[Ports]\nCOM1=/dev/caf\351\n\n[Link]\nSimulate=true\n");
    QTest::newRow("UTF-8 text and mark") << QByteArray("\357\273\277[Link]\n; S\303\274d\nSimulate=false\n")
                                         << "Link/Simulate"
                                         << "true" << QByteArray("\357\273\277[Link]\n; S\303\274d\nSimulate=true\n");
    // Found by the settings fuzzer: a second mark is the first line's text and stays.
    QTest::newRow("two marks") << QByteArray("\357\273\277\357\273\277r=o\n") << "Link/Simulate"
                               << "true" << QByteArray("\357\273\277\357\273\277r=o\n\n[Link]\nSimulate=true\n");
    QTest::newRow("text that needs quotes") << QByteArray() << "Factory/Password"
                                            << " @x\"y " << QByteArray("[Factory]\nPassword=\" @x\\\"y \"\n");
  }
  void stationStoresOneLine() {
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    if (!before.isEmpty()) QVERIFY(writeFile(c.filePath(), before));
    QVERIFY(c.setValue(key, value));
    QTEST(readAll(c.filePath()), "after");
    QCOMPARE(c.value(key, QString()), value);
    // The same value again: the file is not replaced.
    const auto inode = inodeOf(c.filePath());
    QVERIFY(c.setValue(key, value));
    QCOMPARE(inodeOf(c.filePath()), inode);
  }

  // A file in a single-byte code page cannot hold every character: a value
  // it cannot hold is refused (and the operator told), the file left as it was.
  void stationRefusesWhatTheFileCannotHold() {
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    const QByteArray before("; S\374d\n[Ports]\nCOM1=x\n");
    QVERIFY(writeFile(c.filePath(), before));
    QVERIFY(!c.setValue(QStringLiteral("Ports/COM2"), QStringLiteral("/dev/\u0441\u0435\u0440")));
    QCOMPARE(readAll(c.filePath()), before);
    QVERIFY(c.setValue(QStringLiteral("Ports/COM2"), QStringLiteral("/dev/caf\u00e9")));
    QCOMPARE(readAll(c.filePath()), before + "COM2=/dev/caf\351\n");
  }

  // Two stations started from one folder keep each other's settings.
  void twoStationsShareTheFile() {
    QTemporaryDir tmp;
    StationConfig a(tmp.path()), b(tmp.path());
    a.load();
    b.load();
    QVERIFY(a.setSimulate(true));
    QVERIFY(b.setValue(QStringLiteral("Factory/Password"), QStringLiteral("4711")));
    StationConfig c(tmp.path());
    c.load();
    QVERIFY(c.simulate());
    QCOMPARE(c.value(QStringLiteral("Factory/Password"), QString()), QStringLiteral("4711"));
    QVERIFY(!a.setValue(QStringLiteral("Factory/Password"), QStringLiteral("a\nb")));
  }

  // An operator's edits are honoured and kept; a blank mapping falls back to the default device.
  void stationMappingEdited() {
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    QVERIFY(writeFile(c.filePath(), "[Ports]\nCOM3=/dev/ttyUSB0\nCOM2=\n\n[Link]\nSimulate=true\n"));
    c.load();
    QCOMPARE(c.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(c.deviceFor(2), StationConfig::defaultDeviceFor(2));
    QCOMPARE(c.deviceFor(1), StationConfig::defaultDeviceFor(1));
    QVERIFY(c.simulate());

    StationConfig again(tmp.path());
    again.load();
    QCOMPARE(again.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(again.deviceFor(4), StationConfig::defaultDeviceFor(4));
  }

  void stationSimulateStored() {
    QTemporaryDir tmp;
    for (bool on : {true, false}) {
      StationConfig c(tmp.path());
      c.load();
      QVERIFY(c.setSimulate(on));
      QCOMPARE(c.simulate(), on);
      StationConfig next(tmp.path());
      next.load();
      QCOMPARE(next.simulate(), on);
    }
  }

  void stationValueStored() {
    QTemporaryDir tmp;
    StationConfig c(tmp.path());
    QCOMPARE(c.value(QStringLiteral("Factory/Password"), QStringLiteral("none")), QStringLiteral("none"));
    QVERIFY(c.setValue(QStringLiteral("Factory/Password"), QStringLiteral("4711")));
    QCOMPARE(StationConfig(tmp.path()).value(QStringLiteral("Factory/Password"), QString()), QStringLiteral("4711"));
  }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
