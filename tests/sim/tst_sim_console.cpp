// The simulator program's console lines: fault switches, line noise, address, hangup, quit.

#include <QTest>

#include "ConsoleCommands.h"
#include "SimUnit.h"
#include "TestSupport.h"

using namespace vt::sim;

namespace {

// Lines separated by ";", applied in order; the result of the last one.
ConsoleResult applyLines(const QString& lines, SimUnit& unit) {
  // Splitting keeps empty parts, so an empty script still applies one empty line, which the "empty
  // line" row needs.
  ConsoleResult r;
  // Each pass overwrites the result, so a refusal in an earlier line would show only in the unit's
  // state.
  for (const QString& line : lines.split(QLatin1Char(';'))) r = applyConsoleLine(line, unit);
  return r;
}

}  // namespace

// The rows are independent: each test function runs once per row of its _data table and builds a
// fresh SimUnit, so no switch carries over from one row to the next.
class SimConsoleTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // The refused rows expect the state of a new unit at address 4, which shows that a refused line
  // changes none of these six values.
  void lines_data() {
    QTest::addColumn<QString>("lines");  // separated by ";", the last one judged
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("state");  // silent corrupt noise wrong slow address, after the line
    // The enum travels as an int, which QtTest can store and print without a registered metatype.
    const int none = int(ConsoleAction::None);
    QTest::newRow("silent on") << "silent on" << true << none << "1 0 0 0 0 4";
    QTest::newRow("corrupt on") << "corrupt on" << true << none << "0 1 0 0 0 4";
    QTest::newRow("noise on") << "noise on" << true << none << "0 0 1 0 0 4";
    QTest::newRow("wrong-address on") << "wrong-address on" << true << none << "0 0 0 1 0 4";
    QTest::newRow("silent off again") << "silent on;silent off" << true << none << "0 0 0 0 0 4";
    // Leading blanks, repeated blanks and a trailing carriage return must not count as part of a
    // word.
    QTest::newRow("blanks around") << "  noise   on \r" << true << none << "0 0 1 0 0 4";
    QTest::newRow("slow") << "slow 250" << true << none << "0 0 0 0 250 4";
    QTest::newRow("slow back to 0") << "slow 250;slow 0" << true << none << "0 0 0 0 0 4";
    QTest::newRow("address") << "address 42" << true << none << "0 0 0 0 0 42";
    QTest::newRow("empty line") << "" << true << none << "0 0 0 0 0 4";
    // 42 differs from the 4 given to the constructor, so the row tells a kept address from one
    // reset by the restart.
    QTest::newRow("restart keeps the stored address") << "address 42;restart" << true << none << "0 0 0 0 0 42";
    // Hangup and quit come back as an action in the result and leave the unit as it was.
    QTest::newRow("hangup") << "hangup" << true << int(ConsoleAction::Hangup) << "0 0 0 0 0 4";
    QTest::newRow("quit") << "quit" << true << int(ConsoleAction::Quit) << "0 0 0 0 0 4";
    QTest::newRow("address 100") << "address 100" << false << none << "0 0 0 0 0 4";
    QTest::newRow("address text") << "address x" << false << none << "0 0 0 0 0 4";
    // 0 is accepted as a delay, as "slow 0" above shows, so the limit lies just below it.
    QTest::newRow("slow negative") << "slow -1" << false << none << "0 0 0 0 0 4";
    QTest::newRow("switch without state") << "silent" << false << none << "0 0 0 0 0 4";
    QTest::newRow("switch with a bad state") << "noise maybe" << false << none << "0 0 0 0 0 4";
    QTest::newRow("unknown") << "explode now" << false << none << "0 0 0 0 0 4";
    QTest::newRow("quit with an argument") << "quit now" << false << none << "0 0 0 0 0 4";
  }
  void lines() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(int, action);
    QFETCH(QString, state);
    SimUnit unit(4);
    const ConsoleResult r = applyLines(lines, unit);
    QCOMPARE(r.ok, ok);
    QCOMPARE(int(r.action), action);
    // The message is empty exactly when the line is accepted: a refusal has to say something and a
    // success has to stay silent.
    QCOMPARE(r.message.isEmpty(), ok);
    const Faults& f = unit.faults();
    // All six values go into one string, so a failure shows the whole state and an unexpected side
    // effect on another switch is caught as well.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(int(f.silent))
                 .arg(int(f.corruptLrc))
                 .arg(int(f.noise))
                 .arg(int(f.wrongAddress))
                 .arg(f.slowMs)
                 .arg(unit.address()),
             state);
  }

  // The expected values are sums of single bits: direction 0x04 and timeout 0x08 give 0x0C, and
  // timeout 0x08 with the down end 0x10 gives 0x18. Pan and tilt use the same layout in separate
  // words, so a switch of one axis must leave the other at 0.
  void statusSwitches_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("panBits");
    QTest::addColumn<int>("tiltBits");
    QTest::addColumn<bool>("continuous");
    QTest::newRow("pan resolver") << "pan-resolver on" << true << 0x01 << 0 << false;
    QTest::newRow("pan direction and timeout") << "pan-direction on;pan-timeout on" << true << 0x0C << 0 << false;
    QTest::newRow("tilt up hard limit") << "tilt-up-hard on" << true << 0 << 0x20 << false;
    // Switching off clears only the switch's own bit: the resolver bit goes and direction's 0x04
    // stays.
    QTest::newRow("tilt faults, one off again")
        << "tilt-resolver on;tilt-direction on;tilt-resolver off" << true << 0 << 0x04 << false;
    QTest::newRow("pan ends") << "pan-ccw-hard on;pan-cw-hard on" << true << 0x30 << 0 << false;
    QTest::newRow("tilt timeout and down end") << "tilt-timeout on;tilt-down-hard on" << true << 0 << 0x18 << false;
    // Continuous rotation is kept in the setup, not among the fault bits, so both axes stay at 0.
    QTest::newRow("continuous rotation") << "continuous on" << true << 0 << 0 << true;
    QTest::newRow("continuous off again") << "continuous on;continuous off" << true << 0 << 0 << false;
    QTest::newRow("switch without state") << "pan-timeout" << false << 0 << 0 << false;
    QTest::newRow("unknown axis") << "roll-timeout on" << false << 0 << 0 << false;
  }
  void statusSwitches() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(int, panBits);
    QFETCH(int, tiltBits);
    QFETCH(bool, continuous);
    SimUnit unit;
    const ConsoleResult r = applyLines(lines, unit);
    QCOMPARE(r.ok, ok);
    QCOMPARE(int(unit.state().platform.faultBits[Pan]), panBits);
    QCOMPARE(int(unit.state().platform.faultBits[Tilt]), tiltBits);
    QCOMPARE(unit.state().setup.continuousRotation(), continuous);
  }

  // Tours count from 1 on the console and from 0 in the array, so "tour2-corrupt on" sets c[1] and
  // reads as "0 1 0".
  void corruptTourSwitches_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("corrupt");  // tours 1-3
    QTest::newRow("tour 2") << "tour2-corrupt on" << true << "0 1 0";
    QTest::newRow("tours 1 and 3") << "tour1-corrupt on;tour3-corrupt on" << true << "1 0 1";
    QTest::newRow("tour 2 sound again") << "tour2-corrupt on;tour2-corrupt off" << true << "0 0 0";
    QTest::newRow("no tour 4") << "tour4-corrupt on" << false << "0 0 0";
  }
  void corruptTourSwitches() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(QString, corrupt);
    SimUnit unit;
    ConsoleResult r;
    for (const QString& line : lines.split(QLatin1Char(';'))) r = applyConsoleLine(line, unit);
    QCOMPARE(r.ok, ok);
    const auto& c = unit.state().tours.corrupt;
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(int(c[0])).arg(int(c[1])).arg(int(c[2])), corrupt);
    QVERIFY(statusSwitchNames().contains(QStringLiteral("tour3-corrupt")));  // also a --fault of the program
  }

  // The argument is a hexadecimal opcode, with or without 0x, and an optional count after a colon;
  // without a count it means one reply. Drop and spoil are counted apart for each opcode, so
  // "drop-reply 81:4;spoil-reply 40" gives "0 1 4 0".
  void replyFaultLines_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("counts");  // dropped and spoiled replies to 0x40, then to 0x81
    QTest::newRow("drop one") << "drop-reply 40" << true << "1 0 0 0";
    QTest::newRow("drop three, 0x prefix") << "drop-reply 0x40:3" << true << "3 0 0 0";
    QTest::newRow("spoil two, lower case") << "spoil-reply 0x81:2" << true << "0 0 0 2";
    QTest::newRow("both, two opcodes") << "drop-reply 81:4;spoil-reply 40" << true << "0 1 4 0";
    // 0 is a valid count that cancels what was pending, while a negative one is refused.
    QTest::newRow("a count of 0 ends it") << "drop-reply 40:3;drop-reply 40:0" << true << "0 0 0 0";
    // Counts replace and do not add up: 3 followed by 1 leaves 1, not 4.
    QTest::newRow("a later count replaces") << "spoil-reply 40:3;spoil-reply 40:1" << true << "0 1 0 0";
    // Read as hexadecimal, 140 is 320, above the 255 a byte can hold.
    QTest::newRow("opcode beyond a byte") << "drop-reply 140" << false << "0 0 0 0";
    QTest::newRow("opcode not hexadecimal") << "drop-reply 4G" << false << "0 0 0 0";
    QTest::newRow("no opcode") << "spoil-reply :2" << false << "0 0 0 0";
    QTest::newRow("count not a number") << "drop-reply 40:x" << false << "0 0 0 0";
    QTest::newRow("negative count") << "drop-reply 40:-1" << false << "0 0 0 0";
    QTest::newRow("two counts") << "drop-reply 40:1:2" << false << "0 0 0 0";
    QTest::newRow("no argument") << "drop-reply" << false << "0 0 0 0";
  }
  void replyFaultLines() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(QString, counts);
    SimUnit unit;
    const ConsoleResult r = applyLines(lines, unit);
    QCOMPARE(r.ok, ok);
    // No command is sent in this test, so the counts are still as the console set them.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(unit.repliesToDrop(0x40))
                 .arg(unit.repliesToSpoil(0x40))
                 .arg(unit.repliesToDrop(0x81))
                 .arg(unit.repliesToSpoil(0x81)),
             counts);
  }

  // Rates are probabilities: 0 switches one off, and values below 0 or above 1 are refused. A
  // burst differs in that 0 is refused too.
  void noiseLines_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("noise");  // ber drop insert bursting, after the lines
    QTest::newRow("ber") << "ber 1e-4" << true << "0.0001 0 0 0";
    QTest::newRow("drop and insert") << "drop 0.001;insert 0.002" << true << "0 0.001 0.002 0";
    QTest::newRow("ber back to 0") << "ber 1e-3;ber 0" << true << "0 0 0 0";
    QTest::newRow("burst") << "burst 40" << true << "0 0 0 1";
    QTest::newRow("ber above 1") << "ber 2" << false << "0 0 0 0";
    QTest::newRow("negative drop") << "drop -0.1" << false << "0 0 0 0";
    QTest::newRow("rate as text") << "insert often" << false << "0 0 0 0";
    QTest::newRow("empty burst") << "burst 0" << false << "0 0 0 0";
  }
  void noiseLines() {
    QFETCH(QString, lines);
    QFETCH(bool, ok);
    QFETCH(QString, noise);
    SimUnit unit(4);
    const ConsoleResult r = applyLines(lines, unit);
    QCOMPARE(r.ok, ok);
    // These settings belong to the unit's line and are separate from the "noise on" switch, which
    // is kept in the faults.
    const NoiseSettings& n = unit.line().settings();
    // The doubles print in their shortest form, so 1e-4 reads "0.0001". A burst is not among the
    // settings and is asked of the line itself.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(n.bitErrorRate)
                 .arg(n.dropRate)
                 .arg(n.insertRate)
                 .arg(int(unit.line().bursting(1000))),
             noise);
  }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(SimConsoleTest)
#include "tst_sim_console.moc"
