// The settings files, the camera control lists, the simulated unit's state
// file and the frame log over every kind of thing a disk can hold under their
// names: what is read, what is refused and why, and that a file that could
// not be read is never written.

#include "CclFiles.h"
#include "FileAccess.h"
#include "FileKinds.h"
#include "FrameLog.h"
#include "ManualClock.h"
#include "PortSettings.h"
#include "StateFile.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vt;
using namespace vt::test;

Q_DECLARE_METATYPE(vt::test::FileKind)

namespace {

const QByteArray kIni = "; the operator's mappings\n[Ports]\nCOM3=/dev/ttyUSB0\n";
const QByteArray kBin = QByteArray::fromHex("03 00 00 4B 00 00");  // COM3 at 19200

void addKindRows() {
  QTest::addColumn<FileKind>("kind");
  QTest::addColumn<QString>("why");
  for (const FileKindRow& r : fileKindRows()) QTest::newRow(r.name) << r.kind << QString::fromLatin1(r.why);
}

}  // namespace

class FileKindsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { failOnAnyWarning(); }

  void stationSettings_data() { addKindRows(); }
  void stationSettings() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    StationConfig c(dir.path());
    QVERIFY(makeFileKind(c.filePath(), kind, kIni, kMaxIniBytes));
    const PathSnapshot before = snapshotOf(c.filePath());
    bool stored = false;
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      c.load();
      stored = c.setSimulate(true);
    }
    QVERIFY(c.simulate());  // in use for the run either way
    if (why.isEmpty()) {
      QCOMPARE(c.readError(), QString());
      QCOMPARE(c.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    } else {
      QVERIFY2(c.readError().startsWith(c.filePath()) && c.readError().contains(why), qPrintable(c.readError()));
      QCOMPARE(c.deviceFor(3), StationConfig::defaultDeviceFor(3));
      QVERIFY2(c.lastError().contains(why) && c.lastError().contains(QStringLiteral("leaves it as it is")),
               qPrintable(c.lastError()));
    }
    if (kind == FileKind::Regular) {
      QVERIFY(stored);
      QCOMPARE(snapshotOf(c.filePath()).bytes, kIni + "\n[Link]\nSimulate=true\n");
      return;
    }
    QVERIFY(!stored);
    if (kind == FileKind::ReadOnly)
      QVERIFY2(c.lastError().contains(QStringLiteral("cannot be written: permission denied")),
               qPrintable(c.lastError()));
    QCOMPARE(snapshotOf(c.filePath()), before);
  }

  void portSettings_data() { addKindRows(); }
  void portSettings() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    PortSettings s(dir.path());
    QVERIFY(makeFileKind(s.filePath(), kind, kBin, kMaxBinBytes));
    const PathSnapshot before = snapshotOf(s.filePath());
    bool loaded = false, stored = false;
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      loaded = s.load();
      if (why.isEmpty()) QCOMPARE(s.ComPort(), 3);
      stored = s.chooseComPort(5);
    }
    QCOMPARE(s.ComPort(), 5);
    QCOMPARE(loaded, why.isEmpty());
    if (!why.isEmpty()) {
      QVERIFY2(s.readError().startsWith(s.filePath()) && s.readError().contains(why), qPrintable(s.readError()));
      QVERIFY2(s.lastError().contains(why), qPrintable(s.lastError()));
    }
    if (kind == FileKind::Regular) {
      QVERIFY(stored);
      QCOMPARE(snapshotOf(s.filePath()).bytes, QByteArray::fromHex("05 00 00 4B 00 00"));
      return;
    }
    QVERIFY(!stored);
    if (kind == FileKind::ReadOnly)
      QVERIFY2(s.lastError().contains(QStringLiteral("cannot be written: permission denied")),
               qPrintable(s.lastError()));
    QCOMPARE(snapshotOf(s.filePath()), before);
  }

  void cameraControlList_data() { addKindRows(); }
  void cameraControlList() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const CclFile file{dir.path(), QStringLiteral("Block.ccl"), QStringLiteral("Block.ccl")};
    const QString path = dir.filePath(file.name);
    QVERIFY(makeFileKind(path, kind, "Block\nZoom,H,81 01\n", kMaxCclFileBytes));
    FileRead read;
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      read = readCclFile(file);
    }
    if (why.isEmpty()) {
      QVERIFY(read.ok());
      QCOMPARE(read.bytes, QByteArray("Block\nZoom,H,81 01\n"));
    } else {
      QCOMPARE(read.outcome, FileRead::Outcome::Refused);
      QVERIFY2(read.error.startsWith(path) && read.error.contains(why), qPrintable(read.error));
    }
  }

  // The simulated unit refuses a state file it cannot read rather than start
  // without what it stored (and overwrite it at the first change).
  void simulatedUnitStateFile_data() { addKindRows(); }
  void simulatedUnitStateFile() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.json"));
    sim::SimState stored = sim::factoryState(0);
    stored.platform.offset = {5, -5};
    QVERIFY(makeFileKind(path, kind, sim::encodeKeptState(stored), sim::kMaxStateFileBytes));
    sim::SimState s = sim::factoryState(0);
    sim::StateFile file(path);
    bool loaded = false;
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      loaded = file.load(s);
    }
    QCOMPARE(loaded, why.isEmpty());
    if (loaded) {
      QCOMPARE(s.platform.offset, stored.platform.offset);
    } else {
      QVERIFY2(file.errorText().startsWith(path) && file.errorText().contains(why), qPrintable(file.errorText()));
      QCOMPARE(s.platform.offset, sim::factoryState(0).platform.offset);
    }
  }

  // Saving the simulated unit's state replaces only a regular file: a pipe, or
  // a link to one, in its place is refused and stays what it was. (Only
  // things inside the test's own folder: a writer that wrongly follows a link
  // to a device would replace the machine's device node.)
  void simulatedUnitStateSaveLeavesOtherKindsAlone_data() {
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("pipe") << false;
    QTest::newRow("link to a pipe") << true;
  }
  void simulatedUnitStateSaveLeavesOtherKindsAlone() {
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(makeFileKind(pipe, FileKind::Pipe, QByteArray(), sim::kMaxStateFileBytes));
    const QString path = throughLink ? dir.filePath(QStringLiteral("unit.json")) : pipe;
    if (throughLink) QVERIFY(QFile::link(pipe, path));
    const QFileInfo before(path);
    sim::SimState s = sim::factoryState(0);
    s.platform.offset = {5, -5};
    sim::StateFile file(path);
    QVERIFY(!file.save(s));
    QVERIFY2(file.errorText().startsWith(path), qPrintable(file.errorText()));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QVERIFY(!QFileInfo(pipe).isFile());
  }

  // The frame log is written, not read: a file that may be written is
  // appended to, whatever it holds; anything else is refused untouched.
  void frameLog_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("why");  // empty: logged
    for (const FileKindRow& r : fileKindRows()) {
      QString why = QString::fromLatin1(r.why);
      if (r.kind == FileKind::Unreadable || r.kind == FileKind::ReadOnly)
        why = QStringLiteral("cannot be written: permission denied");
      if (r.kind == FileKind::WriteOnly || r.kind == FileKind::Oversized) why.clear();
      QTest::newRow(r.name) << r.kind << why;
    }
  }
  void frameLog() {
    QFETCH(FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VANTELOR.LOG"));
    QVERIFY(makeFileKind(path, kind, "earlier\n", 100));
    const PathSnapshot before = snapshotOf(path);
    ManualClock clock;
    FrameLog log(clock);
    bool opened = false;
    {
      AsOrdinaryUser user(needsOrdinaryUser(kind));
      VT_REQUIRE_ORDINARY_USER(user);
      opened = log.open(path);
      log.write({true, QByteArray::fromHex("02003103"), LrcCheck::None});
      log.close();
    }
    QCOMPARE(opened, why.isEmpty());
    if (opened) {
      const QByteArray after = snapshotOf(path).bytes;
      QVERIFY(after.startsWith(before.bytes));
      return;
    }
    QVERIFY2(log.errorText().contains(path) && log.errorText().contains(why), qPrintable(log.errorText()));
    QCOMPARE(snapshotOf(path), before);
  }

  // Through a link, the file it points at is read and written; the link stays.
  void linkToARegularFile() {
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("station.ini"));
    QVERIFY(makeFileKind(target, FileKind::Regular, kIni, 0));
    StationConfig c(dir.path());
    QVERIFY(QFile::link(target, c.filePath()));
    c.load();
    QCOMPARE(c.deviceFor(3), QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(c.setSimulate(true));
    QCOMPARE(QFileInfo(c.filePath()).symLinkTarget(), target);
    QCOMPARE(snapshotOf(target).bytes, kIni + "\n[Link]\nSimulate=true\n");
  }

  // A file that grows past its bound, or a loop of links, is refused like the rest.
  void boundsAndLoops() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(makeFileKind(path, FileKind::Regular, QByteArray(4096, 'x'), 0));
    QVERIFY(readFileBounded(path, 4096).ok());
    const FileRead over = readFileBounded(path, 4095);
    QCOMPARE(over.outcome, FileRead::Outcome::Refused);
    QCOMPARE(over.error, path + QStringLiteral(" is larger than 4095 bytes"));
    QCOMPARE(readFileBounded(dir.filePath(QStringLiteral("none")), 10).outcome, FileRead::Outcome::Missing);
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    QVERIFY(QFile::link(b, a) && QFile::link(a, b));
    QVERIFY(readFileBounded(a, 10).error.contains(QStringLiteral("loop of links")));
    QVERIFY(writeFileWhole(a, "x").contains(QStringLiteral("loop of links")));
    QCOMPARE(sizeText(1024 * 1024), QStringLiteral("1 MiB"));
    QCOMPARE(sizeText(4096), QStringLiteral("4 KiB"));
  }
};

QTEST_GUILESS_MAIN(FileKindsTest)
#include "tst_file_kinds.moc"
