// vantelor --save-config and --restore-config against vantelor-sim on a
// pseudo-terminal, without a display: the file written, the unit reset to the
// factory's, the differences printed, written only with --yes, and the unit
// then reads as saved; and the exit codes of a wrong command line and a port
// that cannot be opened.

#include "SimProcess.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the real program as a child process against a simulator process and compares what both
// leave behind: exit codes, printed text and saved files. Nothing is shared in memory, so the
// unit's state is seen only through another run of the program. The restore test therefore chains
// its runs, and each depends on the state the one before left in the simulator. The command line
// tests need no simulator, as they fail before a unit is reached.
struct Tool {
  // -1 means that the program did not start or did not finish in time, -2 that it crashed; neither
  // can be taken for one of its own exit codes.
  int exitCode = -1;
  QString out, err;
};

Tool vantelor(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed so that the program cannot find a display, nor be helped by a platform plugin chosen
  // in the caller's environment.
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  p.setProcessEnvironment(env);
  // With VANTELOR_BIN unset the program name is empty, nothing starts and the exit code stays -1.
  p.start(qEnvironmentVariable("VANTELOR_BIN"), args);
  Tool t;
  // This is real time, unlike the virtual clock of the in-process tests.
  if (!p.waitForFinished(120000)) return t;
  t.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  t.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  t.err = QString::fromLocal8Bit(p.readAllStandardError());
  return t;
}

QJsonObject registers(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("registers")).toObject();
}

}  // namespace

class BackupCliTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void saveResetRestore() {
    QTemporaryDir dir;
    // dir is declared first and so outlives the simulator, whose state file lies in it.
    vt::test::SimProcess sim({QStringLiteral("--state"), dir.filePath(QStringLiteral("sim.state"))});
    QVERIFY(!sim.device().isEmpty());
    const QString saved = dir.filePath(QStringLiteral("unit.json"));
    const Tool save = vantelor({QStringLiteral("--save-config"), saved, QStringLiteral("--port"), sim.device()});
    QCOMPARE(save.exitCode, 0);
    QVERIFY2(save.err.contains(QStringLiteral("configuration is saved in")), qPrintable(save.err));
    const QJsonObject before = registers(saved);
    // Presets run from 0 to 31, so the last one shows that the save went through them, and that
    // before is not empty.
    QVERIFY(before.contains(QStringLiteral("preset31")));

    // A file changed by hand stands for the unit as it was before a change.
    QJsonObject edited = QJsonDocument::fromJson([&] {
                           QFile f(saved);
                           f.open(QIODevice::ReadOnly);
                           return f.readAll();
                         }()).object();
    QJsonObject regs = edited.value(QStringLiteral("registers")).toObject();
    regs.insert(QStringLiteral("commTimeout"), QJsonObject{{QStringLiteral("seconds"), 90}});
    // regs is a copy, so the changed object has to be put back; without this the file would still
    // say 30 seconds.
    edited.insert(QStringLiteral("registers"), regs);
    const QString changed = dir.filePath(QStringLiteral("changed.json"));
    QFile out(changed);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(edited).toJson());
    // Closed before the program runs, since the buffered bytes may reach the file only then.
    out.close();

    const QStringList restoreArgs{QStringLiteral("--restore-config"), changed, QStringLiteral("--port"), sim.device()};
    const Tool listed = vantelor(restoreArgs);
    QCOMPARE(listed.exitCode, 0);
    // The whole output is compared, so a second difference would fail here too. The unit still
    // holds 30 because nothing is written without --yes.
    QCOMPARE(listed.out, QStringLiteral("Comm timeout: unit seconds 30; file seconds 90 [Write]\n"));
    QVERIFY(listed.err.contains(QStringLiteral("run again with --yes")));

    const Tool written = vantelor(restoreArgs + QStringList{QStringLiteral("--yes")});
    QCOMPARE(written.exitCode, 0);
    QVERIFY2(written.err.contains(QStringLiteral("Everything written took.")), qPrintable(written.err));
    // The same listing again, now as a check: no difference is left, so the unit took the 90.
    const Tool check = vantelor(restoreArgs);
    QCOMPARE(check.out, QStringLiteral("The unit already holds the file's configuration: nothing to write.\n"));

    sim.command("restart --factory");
    const Tool back = vantelor({QStringLiteral("--restore-config"), saved, QStringLiteral("--port"), sim.device(),
                                QStringLiteral("--yes")});
    QCOMPARE(back.exitCode, 0);
    const QString again = dir.filePath(QStringLiteral("again.json"));
    // Saved by a fresh run, so the values compared come from the unit and not from anything the
    // restore remembered.
    QCOMPARE(vantelor({QStringLiteral("--save-config"), again, QStringLiteral("--port"), sim.device()}).exitCode, 0);
    QCOMPARE(registers(again), before);
  }

  void commandLineErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // The rows tell three failures apart: 64 for a command line that makes no sense, 2 for a port
    // that cannot be opened and 1 for a file that cannot be read.
    QTest::newRow("save without a port") << QStringList{"--save-config", "x.json"} << 64
                                         << "vantelor: --save-config needs --port DEVICE";
    // A port is given here so that its absence cannot be the error reported.
    QTest::newRow("both") << QStringList{"--save-config", "x", "--restore-config", "y", "--port", "/dev/null"} << 64
                          << "exclude each other";
    QTest::newRow("yes without restore") << QStringList{"--save-config", "x", "--yes", "--port", "/dev/null"} << 64
                                         << "--yes and --factory go with --restore-config";
    QTest::newRow("bad unit") << QStringList{"--save-config", "x", "--port", "/dev/null", "--unit", "100"} << 64
                              << "--unit needs an address from 0 to 99, not 100";
    QTest::newRow("no such port") << QStringList{"--save-config", "x", "--port", "/nonexistent/tty"} << 2
                                  << "/nonexistent/tty";
    // Neither the file nor the port exists; that the file is named, with 1 and not 2, shows that
    // it is read before the port is opened.
    QTest::newRow("no such file") << QStringList{"--restore-config", "/nonexistent/x.json", "--port", "/nonexistent/tty"}
                                  << 1 << "Could not read /nonexistent/x.json";
  }
  void commandLineErrors() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Tool t = vantelor(args);
    QCOMPARE(t.exitCode, exitCode);
    QVERIFY2(t.err.contains(said), qPrintable(t.err));
  }
};

QTEST_GUILESS_MAIN(BackupCliTest)
#include "tst_backup_cli.moc"
