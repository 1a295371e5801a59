// The programs' link tools on pseudo-terminals in real time: `vantelor
// --scan` with no display at all finds vantelor-sim at address 7 and shows
// its progress, and `vantelor-sim --replay` answers the station from a frame
// log (and refuses a file that is none). Also what the station says, and
// the code it exits with, on a wrong command line, a port it cannot open and
// a missing display.

#include "FileKinds.h"
#include "FrameLog.h"
#include "LinkEngine.h"
#include "SerialPortCtl.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(vt::test::FileKind)

using namespace vt;

namespace {

// The environment of a machine without a window system.
QProcessEnvironment noDisplay() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  return env;
}

struct Ran {
  int exitCode = -1;
  QString err;
};

Ran runStation(const QStringList& args, const QProcessEnvironment& env = noDisplay()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(qEnvironmentVariable("VANTELOR_BIN"), args);
  if (!p.waitForFinished(30000)) return {-1, QStringLiteral("did not finish")};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class PtyLinkToolsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void scanWithoutADisplay() {
    vt::test::SimProcess sim({QStringLiteral("--address"), QStringLiteral("7")});
    QVERIFY(!sim.device().isEmpty());
    QProcess scan;
    scan.setProcessEnvironment(noDisplay());
    scan.start(qEnvironmentVariable("VANTELOR_BIN"),
               {QStringLiteral("--scan"), QStringLiteral("--port"), sim.device()});
    QVERIFY(scan.waitForFinished(90000));  // 100 addresses, each up to its reply timeout
    QCOMPARE(scan.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(scan.readAllStandardOutput()), QStringLiteral("address 7: ID 7\n"));
    QCOMPARE(scan.exitCode(), 0);
    // Standard error is no terminal here: one line an address asked, in order.
    QStringList progress;
    for (int a = 0; a <= 99; ++a) progress << QStringLiteral("asking address %1 of 99").arg(a);
    const QStringList err = QString::fromLocal8Bit(scan.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(err.filter(QStringLiteral("asking address")), progress);
  }

  void commandLineErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("scan without a port") << QStringList{"--scan"} << 64 << "vantelor: --scan needs --port DEVICE";
    QTest::newRow("scan, bad speed") << QStringList{"--scan", "--port", "/dev/null", "--baud", "fast"} << 64
                                     << "vantelor: --baud needs a positive number, not fast";
    QTest::newRow("scan, unknown option")
        << QStringList{"--scan", "--port", "/dev/null", "--colour"} << 64 << "vantelor: Unknown option 'colour'.";
    QTest::newRow("window, unknown option")
        << QStringList{"-platform", "offscreen", "--colour"} << 64 << "vantelor: Unknown option 'colour'.";
    QTest::newRow("scan, no such device")
        << QStringList{"--scan", "--port", "/dev/ttyNOSUCHDEVICE"} << 2
        << "vantelor: Could not open /dev/ttyNOSUCHDEVICE: No such file or directory.";
  }
  void commandLineErrors() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Ran r = runStation(args);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(r.exitCode, exitCode);
  }

  // Without a display the window says so and names what runs without one,
  // instead of the window system's abort; also when the named display is gone.
  void withoutADisplay_data() {
    QTest::addColumn<QString>("display");
    QTest::newRow("none named") << QString();
    QTest::newRow("named, not there") << QStringLiteral(":97");
  }
  void withoutADisplay() {
    QFETCH(QString, display);
    QProcessEnvironment env = noDisplay();
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    const Ran r = runStation({QStringLiteral("--simulate")}, env);
    QCOMPARE(r.exitCode, 69);
    QVERIFY2(r.err.contains(QStringLiteral("vantelor: the station's window needs a display")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("vantelor --scan --port DEVICE")), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("Reinstalling")), qPrintable(r.err));
  }

  void replayAnswersFromTheLog() {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("field.log"));
    // A poll to unit 3 and the answer the field unit gave, noise before it included.
    QVERIFY(writeFile(log,
                      "2026-12-21T13:50:01.100 TX 02 03 31 00 00 00 00 00 00 00 32 03\n"
                      "2026-12-21T13:50:01.130 RX 42 06 03 31 00 00 00 00 00 00 00 00 00 00 32 03 LRC held\n"));
    vt::test::SimProcess sim({QStringLiteral("--replay"), log});
    QVERIFY(!sim.device().isEmpty());
    QtClock clock;
    SerialPortCtl port;
    LinkEngine link(clock);
    link.setPort(&port);
    link.setUnitID(3);
    QByteArray received;
    QObject::connect(&link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      if (!e.tx) received += e.wire;
    });
    QVERIFY(link.openPort({sim.device(), 9600}) >= 1);
    link.SendPoll();
    QTRY_COMPARE_WITH_TIMEOUT(received,
                              QByteArray::fromHex("420603310000000000000000000032"
                                                  "03"),
                              3000);
    // The log is used up: the next poll gets no answer.
    received.clear();
    link.SendPoll();
    QTest::qWait(400);
    QVERIFY(received.isEmpty());
    link.closePort();
  }

  void replayRefusesWhatIsNoLog() {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(log, "these are not frames\n"));
    QProcess sim;
    sim.start(qEnvironmentVariable("VANTELOR_SIM_BIN"), {QStringLiteral("--replay"), log});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(QString::fromLocal8Bit(sim.readAllStandardError()).contains(QStringLiteral("line 1 is not a line")));
  }

  // A replay log that is no regular file is refused at once, never waited on or read without end.
  void replayRefusesWhatIsNoFile_data() {
    QTest::addColumn<vt::test::FileKind>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("pipe") << vt::test::FileKind::Pipe << "is a named pipe";
    QTest::newRow("device") << vt::test::FileKind::Device << "which is a character device";
    QTest::newRow("folder") << vt::test::FileKind::Folder << "is a folder";
  }
  void replayRefusesWhatIsNoFile() {
    QFETCH(vt::test::FileKind, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("field.log"));
    QVERIFY(vt::test::makeFileKind(log, kind, QByteArray(), 0));
    QProcess sim;
    sim.start(qEnvironmentVariable("VANTELOR_SIM_BIN"), {QStringLiteral("--replay"), log});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 2);
    const QString said = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(said.contains(log + QLatin1Char(' ')) && said.contains(why), qPrintable(said));
  }
};

QTEST_GUILESS_MAIN(PtyLinkToolsTest)
#include "tst_pty_link_tools.moc"
