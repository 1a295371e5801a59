// A unit's configuration saved, the unit changed or reset to the factory's,
// and restored, against the simulated unit in virtual time: everything that
// can be written comes back; a lost reply is named; a file from another
// firmware revision is flagged; a malformed file is refused before anything
// is sent; factory settings wait for the Factory tab.

#include "BackupCommand.h"
#include "ConsoleCommands.h"
#include "LinkRig.h"
#include "TestSupport.h"
#include "UnitFile.h"
#include "UnitRegisters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vt;
using vt::test::LinkRig;

namespace {

// Runs BackupCommand, and in one test UnitBackup itself, over the rig's link to a simulated unit
// whose state the tests also change directly. A typical test saves to a JSON file in the rig's
// temporary folder, alters the unit without a command, opens the link again and restores. It then
// judges by the exit code, the printed lines, the opcodes sent and the unit's own state. The save
// has to come before the change, or the file and the unit would agree and the restore would have
// nothing to write.
struct Run {
  // Stays -1 until done brings a code, so a command that never finishes cannot pass for one that
  // ended with 0.
  int exitCode = -1;
  QStringList out, err;
};

struct BackupRig : LinkRig {
  QTemporaryDir dir;
  bool factoryUnlocked = true;

  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  Run run(BackupJob job) {
    Run r;
    BackupCommand command(
        link, unitRegisters(), [this] { return factoryUnlocked; }, [&](const QString& s) { r.out << s; },
        [&](const QString& s) { r.err << s; });
    // Connected before start, so that a done emitted while start is still running is caught as
    // well.
    QObject::connect(&command, &BackupCommand::done, [&](int code) { r.exitCode = code; });
    // The wait is in virtual time and is skipped when start returns false; then only a code that
    // done has already brought counts.
    if (command.start({QStringLiteral("sim"), 9600}, job)) clock.runUntil([&] { return r.exitCode >= 0; }, 120000);
    return r;
  }
  // The job's first value chooses restore over save, the last whether differences are written; a
  // save passes false for both.
  Run save(const char* name) { return run({false, path(name), false}); }
  Run restore(const char* name, bool write = true) { return run({true, path(name), write}); }

  // Gives an empty object when the file cannot be opened or parsed. Two empty objects compare
  // equal, so a test comparing two files must first check that one holds something.
  QJsonObject registers(const char* name) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("registers")).toObject();
  }
  void writeFile(const char* name, const QByteArray& bytes) const {
    QFile f(path(name));
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Settings an operator changes, away from the factory's.
  void changeUnit() {
    // A reference to the live state: the changes take effect at once and no command goes over the
    // link.
    sim::SimState& s = unit.state();
    s.setup.motionProfile = {33, 60, 20, 40, 30, 70, 12, 22};
    s.setup.commTimeout = 45;
    s.setup.heaterMode = 2;
    s.setup.stepRates[0] = {300, 20000};
    s.setup.encoderValues[0] = 1234;
    s.cameras.portSettings = {0x23, 0x02};
    s.cameras.timeouts = {20, 55};
    s.cameras.aux = 0x05;
    s.cameras.lensConfig = {0x7E, 3, 4, 0x40, 5, 6};
    s.platform.offset = {15, -20};
    s.presets[4].angle = {-123, 77};
    s.presets[30].angle = {900, -100};
    s.tours.entries[1] = {{0x44, 0x87}, {0x05, 10}};
    // An emptied tour has to be saved and restored as well, not only tours with entries.
    s.tours.entries[0].clear();
  }
};

}  // namespace

class BackupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Save, factory reset, restore: the unit reads back as it was saved.
  void survivesAFactoryReset() {
    BackupRig r;
    QVERIFY(r.open());
    r.changeUnit();
    const Run saved = r.save("unit.json");
    QCOMPARE(saved.exitCode, 0);
    const QJsonObject before = r.registers("unit.json");
    // These two checks also make sure that the file was read, so that the comparison at the end
    // cannot pass on two empty objects.
    QCOMPARE(before.value(QStringLiteral("commTimeout")).toObject().value(QStringLiteral("seconds")).toInt(), 45);
    QCOMPARE(before.value(QStringLiteral("tour2")).toArray().size(), 2);

    QVERIFY(sim::applyConsoleLine(QStringLiteral("restart --factory"), r.unit).ok);
    // Shows that the reset took: 45 has become 30. Otherwise the restore would find nothing to do
    // and prove nothing.
    QCOMPARE(r.unit.state().setup.commTimeout, std::uint8_t(30));
    QVERIFY(r.open());
    const Run restored = r.restore("unit.json");
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.err.join('\n').contains(QStringLiteral("Everything written took.")),
             qPrintable(restored.err.join('\n')));

    QVERIFY(r.open());
    QCOMPARE(r.save("again.json").exitCode, 0);
    QCOMPARE(r.registers("again.json"), before);
    // Looked up in the unit itself, since two saves that misread a register in the same way would
    // still agree with each other.
    QCOMPARE(r.unit.state().tours.entries[1].size(), std::size_t(2));
    QCOMPARE(r.unit.state().setup.encoderValues[0], std::uint16_t(1234));
  }

  // A restore with nothing to change writes nothing.
  void sameUnitWritesNothing() {
    BackupRig r;
    QVERIFY(r.open());
    QCOMPARE(r.save("unit.json").exitCode, 0);
    // The opcodes of a plain save are the measure for the restore below; copied here because sent
    // is emptied before that restore.
    const std::vector<std::uint8_t> reads = r.opcodes();
    QVERIFY(r.open());
    r.sent.clear();
    const Run again = r.restore("unit.json");
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QStringList{QStringLiteral("The unit already holds the file's configuration: nothing to write.")});
    QCOMPARE(r.opcodes(), reads);  // the unit read once, as a save reads it, and nothing more
  }

  // A read that fails in every attempt is named in the file and the exit code says so.
  void lostReplyOnSaveIsNamed() {
    BackupRig r;
    QVERIFY(r.open());
    r.unit.dropReplies(0x40, 3);  // preset 0, asked three times
    const Run saved = r.save("unit.json");
    // The file is written all the same; the exit code tells an incomplete save from a complete
    // one.
    QCOMPARE(saved.exitCode, kBackupReadsFailedExit);
    QVERIFY2(saved.err.join('\n').contains(QStringLiteral("did not answer for: Preset 0.")), qPrintable(saved.err.join('\n')));
    QFile f(r.path("unit.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    // The register is left out rather than saved with a made-up value, which a later restore could
    // write to the unit.
    QVERIFY(!root.value(QStringLiteral("registers")).toObject().contains(QStringLiteral("preset0")));
    QCOMPARE(root.value(QStringLiteral("unread")).toArray().at(0).toObject().value(QStringLiteral("label")).toString(),
             QStringLiteral("Preset 0"));
    // One lost register does not end the save: those after it are still read.
    QVERIFY(root.value(QStringLiteral("registers")).toObject().contains(QStringLiteral("preset1")));
  }

  // A write whose answers are lost and whose read back fails is named as not taken.
  void lostReplyOnRestoreIsNamed() {
    BackupRig r;
    QVERIFY(r.open());
    r.unit.state().setup.commTimeout = 77;
    QCOMPARE(r.save("unit.json").exitCode, 0);
    r.unit.state().setup.commTimeout = 5;
    QVERIFY(r.open());
    // UnitBackup is used directly because the replies must start to fail between the comparison
    // and the write. Through BackupCommand both happen in one run, and the comparison's read would
    // use up the dropped replies.
    UnitBackup backup(r.link, r.tasks, unitRegisters(), [] { return false; });
    QStringList messages;
    QObject::connect(&backup, &UnitBackup::message, [&](const QString&, const QString& t) { messages << t; });
    // complete starts as true, so the check below passes only if the signal really brought false.
    bool ready = false, done = false, complete = true;
    QObject::connect(&backup, &UnitBackup::differencesReady, [&] { ready = true; });
    QObject::connect(&backup, &UnitBackup::restored, [&](bool c) { done = true, complete = c; });
    r.link.startPolling();
    backup.prepareRestore(r.path("unit.json"));
    QVERIFY(r.clock.runUntil([&] { return ready; }, 60000));
    QCOMPARE(backup.differences().size(), std::size_t(1));
    QCOMPARE(backup.differences()[0].label, QStringLiteral("Comm timeout"));
    // One for the write and three for the attempts to read back. With only 3 dropped, the last
    // attempt would be answered with 77 and the register would count as taken.
    r.unit.dropReplies(0x96, 4);  // the write's answer and every read back
    backup.writeDifferences();
    QVERIFY(r.clock.runUntil([&] { return done; }, 60000));
    QVERIFY(!complete);
    QCOMPARE(backup.notTaken(), QStringList{QStringLiteral("Comm timeout (could not be read back)")});
    QVERIFY2(messages.last().contains(QStringLiteral("These did not take: Comm timeout")), qPrintable(messages.last()));
    QCOMPARE(r.unit.state().setup.commTimeout, std::uint8_t(77));  // the unit took it all the same
  }

  void otherRevisionIsFlagged() {
    BackupRig r;
    QVERIFY(r.open());
    QCOMPARE(r.save("unit.json").exitCode, 0);
    // The values are version, revision, day, month and two-digit year: {2, 40, 1, 6, 26} is
    // printed as 2.40, built 2026-06-01.
    r.unit.state().setup.firmware = sim::Firmware{2, 40, 1, 6, 26};
    QVERIFY(r.open());
    const Run listed = r.restore("unit.json", false);
    QCOMPARE(listed.exitCode, 0);
    // contains on a string list compares whole entries, so this message must match a printed line
    // exactly, not just appear within one.
    QVERIFY2(listed.err.contains(QStringLiteral(
                 "The file was saved from firmware 2.15, built 2023-03-14; this unit runs 2.40, built 2026-06-01.")),
             qPrintable(listed.err.join('\n')));
  }

  void factorySettingsWaitForTheFactoryTab() {
    BackupRig r;
    QVERIFY(r.open());
    QCOMPARE(r.save("unit.json").exitCode, 0);
    r.unit.state().setup.encoderValues[0] = 999;
    // The command asks for this flag through a callback, so it has to be set before the restore
    // runs.
    r.factoryUnlocked = false;
    QVERIFY(r.open());
    const Run restored = r.restore("unit.json");
    // A difference held back by the lock is listed but is no failure, so the exit code remains 0.
    QCOMPARE(restored.exitCode, 0);
    QCOMPARE(restored.out.size(), 1);
    QVERIFY2(restored.out[0].startsWith(QStringLiteral("Encoder setup: unit flags 3, panUp 999")), qPrintable(restored.out[0]));
    QVERIFY(restored.out[0].contains(QStringLiteral("[Factory tab locked]")));
    QCOMPARE(r.unit.state().setup.encoderValues[0], std::uint16_t(999));
  }

  void malformedFileIsRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("said");
    // Ends just before the registers' value, so a row that uses it adds the registers object and
    // the brace that closes the root.
    const QByteArray head = R"({"kind":"unit configuration","format":1,"registers":)";
    QTest::newRow("not JSON") << QByteArray("motion profile = 5") << "It is not a JSON file";
    QTest::newRow("another kind") << QByteArray(R"({"kind":"frame log"})") << "It is not a saved unit configuration.";
    QTest::newRow("another format") << QByteArray(R"({"kind":"unit configuration","format":7})")
                                    << "another format (7)";
    QTest::newRow("out of range") << head + R"({"commTimeout":{"seconds":500}}})"
                                  << "Comm timeout: seconds 500 is not a value from 0 to 120";
    QTest::newRow("not a number") << head + R"({"heaterMode":{"mode":"full"}}})" << "Heater mode: mode is not a number";
    QTest::newRow("field missing") << head + R"({"offsets":{"pan":1.5}}})" << "Angle offsets has no tilt";
    QTest::newRow("unknown field") << head + R"({"aux" :1, "auxOutputs":{"bits":1,"more":2}}})"
                                   << "register this station does not know: aux";
    // 1.25 degrees would be 12.5 tenths, which is not a whole number of steps.
    QTest::newRow("angle finer than a tenth") << head + R"({"preset3":{"pan":1.25,"tilt":0,"zoom1":0,"focus1":0,"zoom2":0,"focus2":0}}})"
                                              << "Preset 3: pan 1.25 is not a value";
    QTest::newRow("preset beyond 31 in a tour") << head + R"({"tour1":[{"preset":40,"camera":0,"dwell":1,"blank":0}]}})"
                                                << "Tour 1, entry 0: preset 40 is not a value from 0 to 31";
  }
  void malformedFileIsRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, said);
    BackupRig r;
    QVERIFY(r.open());
    r.writeFile("bad.json", json);
    const Run run = r.restore("bad.json");
    QCOMPARE(run.exitCode, kBackupFileExit);
    QVERIFY2(run.err.join('\n').contains(said), qPrintable(run.err.join('\n')));
    // The file is checked as a whole before even the first read of the unit. This also relies on
    // open() itself recording no opcode.
    QVERIFY(r.opcodes().empty());  // not one command went out
  }
};

QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
