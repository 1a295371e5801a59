// The simulated platform's motion in virtual time, each case a short script
// against the unit: continuous rotation across +-180, the inverted resolver
// on every move and alignment, the hard-limit switches both ways, the ramp
// down of a stop, the lens configuration's effect on a lens jog, and the
// lens drives on a move to a preset.

#include <QRegularExpression>
#include <QTest>

#include "ConsoleCommands.h"
#include "SimFixture.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::answer;
using vt::test::hex;
using vt::test::hexText;

namespace {

constexpr int kNoCheck = 99999;
constexpr std::size_t kUnitStatus = 7;
constexpr std::uint8_t kExecuting = 0x40;

int panOf(const std::vector<std::uint8_t>& r) { return signed16(r[1], r[2]); }

// What a script left behind: the last move's destination report and the last reply.
struct Outcome {
  int destination = kNoCheck;
  std::vector<std::uint8_t> last;
};

// Steps separated by ";": "@MS" sets the unit's time, "pan=TENTHS" puts pan
// there (mechanical), a run of hex bytes is a command (its reply kept), and
// anything else is a console line. A poll ends the script.
Outcome run(SimUnit& unit, const QString& script) {
  static const QRegularExpression command(QStringLiteral("^[0-9A-F]{2}( [0-9A-F]{2})*$"));
  Outcome o;
  for (QString step : script.split(QLatin1Char(';'))) {
    step = step.trimmed();
    if (step.startsWith(QLatin1Char('@'))) {
      unit.setNowUs(step.mid(1).toLongLong() * 1000);
    } else if (step.startsWith(QLatin1String("pan="))) {
      unit.state().platform.position[Pan] = step.mid(4).toInt();
    } else if (command.match(step).hasMatch()) {
      o.last = answer(unit, hex(step));
      if (!o.last.empty() && o.last[0] >= 0x32 && o.last[0] <= 0x36) o.destination = panOf(o.last);
    } else {
      const ConsoleResult r = applyConsoleLine(step, unit);
      if (!r.ok) qFatal("bad step %s", qPrintable(step));
    }
  }
  o.last = answer(unit, hex("31 00 00 00 00 00 00 00"));
  return o;
}

}  // namespace

class SimMotionTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // From 12.3 / -4.5 unless the script puts pan elsewhere. pan: the reported
  // pan at the end, within tolerance; destination: the move's destination
  // report (kNoCheck: none); executing: the unit status bit at the end.
  void platformMotion_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<bool>("executing");
    // clang-format off
    // Continuous rotation: the destination turns round with the position, so the move ends.
    QTest::newRow("continuous: absolute 200.0 from 12.3 goes CW across 180")
        << "continuous on; 33 D0 07 D3 FF; @800; 31 00 00 00 00 00 00 00; @20000" << -1600 << -1600 << 0 << false;
    QTest::newRow("continuous: +30.0 from 170.0") << "continuous on; pan=1700; 34 2C 01 00 00; @20000" << -1600 << -1600 << 0 << false;
    QTest::newRow("continuous: -30.0 from -170.0") << "continuous on; pan=-1700; 34 D4 FE 00 00; @20000" << 1600 << 1600 << 0 << false;
    QTest::newRow("continuous: +400.0 is one turn and 40.0") << "continuous on; 34 A0 0F 00 00; @20000" << 523 << 523 << 0 << false;
    QTest::newRow("continuous: still on the way across 180") << "continuous on; pan=1700; 34 2C 01 00 00; @250" << -1600 << 1750 << 50 << true;
    QTest::newRow("no continuous rotation: absolute 200.0 stops at the soft limit") << "33 D0 07 D3 FF; @20000" << 1700 << 1700 << 0 << false;
    // The inverted pan resolver (95 04) at mechanical 10.0, which reads -10.0, on every move and alignment.
    QTest::newRow("inverted: 0x32 preset 1") << "pan=100; 95 04; 32 01; @20000" << -450 << -450 << 0 << false;
    QTest::newRow("inverted: 0x33 absolute 30.0") << "pan=100; 95 04; 33 2C 01 00 00; @20000" << 300 << 300 << 0 << false;
    QTest::newRow("inverted: 0x34 delta +20.0") << "pan=100; 95 04; 34 C8 00 00 00; @20000" << 100 << 100 << 0 << false;
    QTest::newRow("inverted: 0x35 centre") << "pan=100; 95 04; 35; @20000" << 0 << 0 << 0 << false;
    QTest::newRow("inverted: 0x36 home") << "pan=100; 95 04; 36; @20000" << -150 << -150 << 0 << false;
    QTest::newRow("inverted: 0x82 align to centre") << "pan=100; 95 04; 82" << kNoCheck << 0 << 0 << false;
    QTest::newRow("inverted: 0x83 align to 50.0") << "pan=100; 95 04; 83 F4 01 00 00" << kNoCheck << 500 << 0 << false;
    QTest::newRow("inverted: delta after alignment") << "pan=100; 95 04; 83 F4 01 00 00; 34 9C FF 00 00; @20000" << 400 << 400 << 0 << false;
    // A hard-limit switch stops motion towards it and lets the axis move away.
    QTest::newRow("CW switch: a CW jog does not move") << "pan-cw-hard on; 31 00 FF 00 00 00 00 00; @2000" << kNoCheck << 123 << 0 << false;
    QTest::newRow("CW switch: a CCW jog moves away") << "pan-cw-hard on; 31 00 FE 00 00 00 00 00; @1000" << kNoCheck << -368 << 10 << false;
    QTest::newRow("CCW switch: a CCW jog does not move") << "pan-ccw-hard on; 31 00 FE 00 00 00 00 00; @2000" << kNoCheck << 123 << 0 << false;
    QTest::newRow("CCW switch: a CW jog moves away") << "pan-ccw-hard on; 31 00 FF 00 00 00 00 00; @1000" << kNoCheck << 614 << 10 << false;
    QTest::newRow("CW switch: a move towards it ends at once") << "pan-cw-hard on; 33 E8 03 D3 FF; @2000" << 1000 << 123 << 0 << false;
    QTest::newRow("CW switch: a move away from it arrives") << "pan-cw-hard on; 33 18 FC D3 FF; @5000" << -1000 << -1000 << 0 << false;
    QTest::newRow("switch made under way: the move stops there") << "33 E8 03 D3 FF; @300; 31 00 00 00 00 00 00 00; pan-cw-hard on; @5000" << 1000 << 204 << 2 << false;
    // Ramp down: a jog let go at top speed ramps down over ramp-down steps of 50 ms.
    QTest::newRow("ramp down 10 (factory)") << "31 00 FF 00 00 00 00 00; @1000; 31 00 00 00 00 00 00 00; @5000" << kNoCheck << 759 << 10 << false;  // 614 at the release, then about 150
    QTest::newRow("ramp down 1: halts almost at once") << "92 14 32 01 0F 12 28 08 0C; 31 00 FF 00 00 00 00 00; @1000; 31 00 00 00 00 00 00 00; @5000" << kNoCheck << 626 << 10 << false;
    QTest::newRow("ramp down 63: a long ramp") << "92 14 32 3F 0F 12 28 08 0C; 31 00 FF 00 00 00 00 00; @1000; 31 00 00 00 00 00 00 00; @5000" << kNoCheck << 1543 << 20 << false;
    QTest::newRow("ramp down 63 also on the stop flag") << "92 14 32 3F 0F 12 28 08 0C; 33 A4 06 D3 FF; @1000; 31 02 00 00 00 00 00 00; @5000" << 1700 << 1543 << 20 << false;
    // clang-format on
  }
  void platformMotion() {
    QFETCH(QString, script);
    QFETCH(int, destination);
    QFETCH(int, pan);
    QFETCH(int, tolerance);
    QFETCH(bool, executing);
    SimUnit unit;
    const Outcome o = run(unit, script);
    QCOMPARE(o.destination, destination);
    QVERIFY2(std::abs(panOf(o.last) - pan) <= tolerance, qPrintable(QString::number(panOf(o.last))));
    QCOMPARE((o.last[kUnitStatus] & kExecuting) != 0, executing);
  }

  // One second of a full-speed lens jog, zoom 1 towards OUT (down the scale)
  // and focus 1 up, from 128 / 96, under a lens configuration of camera 1.
  void lensConfigurationActsOnTheJog_data() {
    QTest::addColumn<QString>("config");  // 0x61 bytes 1-3: configuration, zoom and focus minimum speed
    QTest::addColumn<QString>("jog");     // zoom 1 and focus 1 jog bytes
    QTest::addColumn<QString>("lens");    // zoom 1 and focus 1 as reported after the second
    QTest::newRow("factory: both enabled") << "48 0A 08"
                                           << "FF FF"
                                           << "08 D8";
    QTest::newRow("zoom disabled") << "08 0A 08"
                                   << "FF FF"
                                   << "80 D8";
    QTest::newRow("focus disabled") << "40 0A 08"
                                    << "FF FF"
                                    << "08 60";
    QTest::newRow("both disabled") << "00 0A 08"
                                   << "FF FF"
                                   << "80 60";
    QTest::newRow("zoom reversed") << "68 0A 08"
                                   << "FF FF"
                                   << "F8 D8";
    QTest::newRow("focus reversed") << "4C 0A 08"
                                    << "FF FF"
                                    << "08 00";
    QTest::newRow("zoom inverted: reads the other way round") << "58 0A 08"
                                                              << "FF FF"
                                                              << "F7 D8";
    QTest::newRow("focus inverted") << "4A 0A 08"
                                    << "FF FF"
                                    << "08 27";
    QTest::newRow("inverted at rest") << "5A 0A 08"
                                      << "00 00"
                                      << "7F 9F";
    QTest::newRow("slowest jog: a little") << "48 00 00"
                                           << "03 03"
                                           << "7F 61";
    QTest::newRow("slowest jog, minimum speeds raise it") << "48 FF 80"
                                                          << "03 03"
                                                          << "08 9C";
  }
  void lensConfigurationActsOnTheJog() {
    QFETCH(QString, config);
    QFETCH(QString, jog);
    QFETCH(QString, lens);
    SimUnit unit;
    QVERIFY(!answer(unit, hex(QStringLiteral("61 %1 48 0A 08").arg(config))).empty());
    const auto poll = hex(QStringLiteral("31 00 00 00 %1 00 00").arg(jog));
    answer(unit, poll);
    unit.setNowUs(1'000'000);
    const auto r = answer(unit, poll);
    QCOMPARE(hexText({r.begin() + 8, r.begin() + 10}), lens);
    // Camera 2 keeps its own configuration: its drives are untouched by camera 1's.
    QCOMPARE(hexText({r.begin() + 10, r.begin() + 12}), QStringLiteral("40 20"));
  }

  // A move to a preset sends each enabled lens drive to the preset's
  // position; executing stands until the lenses are there too. From 128, 96,
  // 64, 32; preset 1 holds 64, 200, 0, 0 and home (31) 100 on every drive.
  void aMoveToAPresetDrivesTheLenses_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("lens");  // the four positions as reported at the end
    QTest::addColumn<bool>("executing");
    QTest::newRow("0x32: every drive goes to the preset's position") << "32 01; @5000"
                                                                     << "40 C8 00 00" << false;
    QTest::newRow("0x36: home's") << "36; @5000"
                                  << "64 64 64 64" << false;
    QTest::newRow("zoom 1 disabled stays") << "61 08 0A 08 48 0A 08; 32 01; @5000"
                                           << "80 C8 00 00" << false;
    QTest::newRow("zoom 1 inverted reads the position the other way round") << "61 58 0A 08 48 0A 08; 32 01; @5000"
                                                                            << "BF C8 00 00" << false;
    QTest::newRow("a jog takes a drive over") << "32 01; 31 00 00 00 00 00 00 00; 31 00 00 00 00 FE 00 00; @1000"
                                              << "40 00 00 00" << false;
    QTest::newRow("0x33 leaves the lenses") << "33 C2 01 64 00; @5000"
                                            << "80 60 40 20" << false;
    // Preset 5 stored where the platform stands, lenses at 0: only the lenses move.
    QTest::newRow("lenses on their way: executing") << "41 05 7B 00 D3 FF; 32 05; @500"
                                                    << "44 24 04 00" << true;
    QTest::newRow("lenses there: done") << "41 05 7B 00 D3 FF; 32 05; @1500"
                                        << "00 00 00 00" << false;
    QTest::newRow("the stop flag stops them") << "41 05 7B 00 D3 FF; 32 05; @500; 31 02 00 00 00 00 00 00; @1500"
                                              << "44 24 04 00" << false;
  }
  void aMoveToAPresetDrivesTheLenses() {
    QFETCH(QString, script);
    QFETCH(QString, lens);
    QFETCH(bool, executing);
    SimUnit unit;
    const Outcome o = run(unit, script);
    QCOMPARE(hexText({o.last.begin() + 8, o.last.begin() + 12}), lens);
    QCOMPARE((o.last[kUnitStatus] & kExecuting) != 0, executing);
  }
};

QTEST_GUILESS_MAIN(SimMotionTest)
#include "tst_sim_motion.moc"
