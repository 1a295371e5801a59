// The programs' link tools on pseudo-terminals in real time: `vantelor
// --scan` with no display at all finds vantelor-sim at address 7, and
// `vantelor-sim --replay` answers the station from a frame log (and refuses
// a file that is none).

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
    link.UnitID = 3;
    QByteArray received;
    QObject::connect(&link, &LinkEngine::wireFrame, [&](bool tx, const QByteArray& bytes, LrcCheck) {
      if (!tx) received += bytes;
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
