// The station with settings files it cannot read or write: it starts on the
// defaults, says once which file and why, tells the operator of each choice
// that cannot be stored, and leaves the files as they were.

#include "FileKinds.h"
#include "ManualClock.h"
#include "PortSettings.h"
#include "Station.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;
using namespace vt::test;

Q_DECLARE_METATYPE(vt::test::FileKind)

namespace {

const QByteArray kIni = "[Ports]\nCOM3=/dev/ttyUSB0\nCOM4=/dev/ttyACM1\n\n[Link]\nSimulate=true\n";
const QByteArray kBin = QByteArray::fromHex("03 00 00 4B 00 00");  // COM3 at 19200

// "Title: text" of each message but the factory password's, which has its own tests.
QStringList texts(const QSignalSpy& spy) {
  QStringList out;
  for (const QList<QVariant>& m : spy)
    if (m.at(0).toString() != QLatin1String("Factory Password"))
      out << m.at(0).toString() + QStringLiteral(": ") + m.at(1).toString();
  return out;
}

// A station on a folder of its own, made once the files are in place.
struct Rig {
  QTemporaryDir dir;
  ManualClock clock;
  const QString ini = dir.filePath(QStringLiteral("VANTELOR.INI"));
  const QString bin = dir.filePath(QStringLiteral("VANTELOR.BIN"));
  std::unique_ptr<Station> made;

  Station& station() {
    StationOptions o;
    o.settingsDir = dir.path();
    o.clock = &clock;
    made = std::make_unique<Station>(o);
    return *made;
  }
};

}  // namespace

class UnreadSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { failOnAnyWarning(); }

  void choicesAreNotStoredInFilesThatCannotBeRead_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("named pipes") << FileKind::Pipe << "is a named pipe";
    QTest::newRow("links to a device") << FileKind::Device << "which is a character device";
    QTest::newRow("write-only files") << FileKind::WriteOnly << "cannot be read: permission denied";
  }
  void choicesAreNotStoredInFilesThatCannotBeRead() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    Rig r;
    const QString &ini = r.ini, &bin = r.bin;
    QVERIFY(makeFileKind(ini, kind, kIni, kMaxIniBytes));
    QVERIFY(makeFileKind(bin, kind, kBin, kMaxBinBytes));
    const PathSnapshot iniBefore = snapshotOf(ini), binBefore = snapshotOf(bin);
    Station& station = r.station();
    QSignalSpy messages(&station, &Station::messageRequested);
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      station.load();
      // Once, at load: both files, why, and what the station does about it.
      QCOMPARE(texts(messages).size(), 1);
      const QString said = texts(messages).front();
      QVERIFY2(said.startsWith(QStringLiteral("Settings Not Read: ")) && said.contains(ini + QLatin1Char(' ')) &&
                   said.contains(bin + QLatin1Char(' ')) && said.count(why) == 2 &&
                   said.contains(QStringLiteral("default settings")),
               qPrintable(said));
      QCOMPARE(station.session().ports().checkedComPort(), 1);
      QCOMPARE(station.session().ports().checkedBaudIndex(), 0);
      QCOMPARE(station.session().ports().deviceFor(3), StationConfig::defaultDeviceFor(3));

      messages.clear();
      station.session().ports().chooseComPort(4);
      station.session().ports().chooseBaudIndex(2);
      station.chooseFastLink(true);
      station.session().ports().chooseSimulated(false);
    }
    const QStringList said = texts(messages);
    QCOMPARE(said.size(), 4);
    const QStringList what{"The COM port choice", "The baud rate", "The fast link choice", "The Simulated Unit choice"};
    for (int i = 0; i < 4; ++i) {
      const QString file = i < 2 ? bin : ini;
      QVERIFY2(said[i].startsWith(QStringLiteral("Could Not Save Settings: ") + what[i] +
                                  QStringLiteral(" could not be stored: ") + file + QLatin1Char(' ')) &&
                   said[i].contains(why),
               qPrintable(said[i]));
    }
    // The choices hold for the run; the files hold what they held.
    QCOMPARE(station.session().ports().checkedComPort(), 4);
    QCOMPARE(station.session().ports().checkedBaudIndex(), 2);
    QCOMPARE(snapshotOf(ini), iniBefore);
    QCOMPARE(snapshotOf(bin), binBefore);
  }

  // Read but not written: the settings are used, a choice says why it is not stored.
  void readOnlyFilesAreReadAndNotWritten() {
    Rig r;
    const QString &ini = r.ini, &bin = r.bin;
    QVERIFY(makeFileKind(ini, FileKind::ReadOnly, kIni, 0));
    QVERIFY(makeFileKind(bin, FileKind::ReadOnly, kBin, 0));
    Station& station = r.station();
    QSignalSpy messages(&station, &Station::messageRequested);
    {
      AsOrdinaryUser user;
      VT_REQUIRE_ORDINARY_USER(user);
      station.load();
      QCOMPARE(texts(messages), QStringList());
      QCOMPARE(station.session().ports().checkedComPort(), 3);
      QCOMPARE(station.session().ports().checkedBaudIndex(), 2);
      QCOMPARE(station.session().ports().deviceFor(4), QStringLiteral("/dev/ttyACM1"));
      station.session().ports().chooseComPort(4);
      station.chooseFastLink(true);
    }
    const QStringList said = texts(messages);
    // The COM item also ends the Simulated Unit choice, which the INI file cannot take either.
    QCOMPARE(said.size(), 3);
    QCOMPARE(said[0], QStringLiteral("Could Not Save Settings: The COM port choice could not be stored: %1 cannot be "
                                     "written: permission denied. It is used until the station ends.")
                          .arg(bin));
    QVERIFY2(said[1].startsWith(QStringLiteral("Could Not Save Settings: The Simulated Unit choice")),
             qPrintable(said[1]));
    for (const QString& s : said.mid(1))
      QVERIFY2(s.contains(ini + QStringLiteral(" cannot be written: permission denied")), qPrintable(s));
    QCOMPARE(snapshotOf(bin).bytes, kBin);
    QCOMPARE(snapshotOf(ini).bytes, kIni);
  }
};

QTEST_GUILESS_MAIN(UnreadSettingsTest)
#include "tst_unread_settings.moc"
