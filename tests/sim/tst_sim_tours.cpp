// The simulated unit running a tour in virtual time: preset to preset with
// each entry's dwell, the video switched at the end of the move and blanked
// during it when asked, round and round until the stop flag, a clear of the
// tour, or a limit or fault; and a corrupt tour's count.

#include <QTest>

#include "Motion.h"
#include "SimFixture.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::answer;
using vt::test::hex;
using vt::test::hexText;
using vt::test::poll;

namespace {

constexpr qint64 kStepUs = 10'000;

struct Runner {
  SimUnit unit;
  qint64 nowUs = 0;

  // Advances in 10 ms steps until pred() holds; false after limitMs.
  template <class Pred>
  bool runUntil(Pred pred, qint64 limitMs) {
    const qint64 end = nowUs + limitMs * 1000;
    while (!pred()) {
      if (nowUs >= end) return false;
      nowUs += kStepUs;
      unit.advanceTo(nowUs);
    }
    return true;
  }
  void runFor(qint64 ms) {
    runUntil([] { return false; }, ms);
  }
  bool atPreset(int n) const { return unit.state().platform.position == unit.state().presets[std::size_t(n)].angle; }
  // The move has ended there: the shown position can reach the preset's a
  // step or two before the drive brakes to a halt.
  bool arrivedAt(int n) const { return atPreset(n) && !executing(unit.state()); }
  int video() const { return unit.state().cameras.videoPower & 0x03; }
  bool running() const { return unit.state().tours.running >= 0; }
  std::vector<std::uint8_t> ask(const char* payload) {
    unit.setNowUs(nowUs);
    return answer(unit, hex(QLatin1String(payload)));
  }
};

enum class Ending { StopFlag, Clear, Fault, HardLimitSwitch, SoftLimit };

}  // namespace

Q_DECLARE_METATYPE(Ending)

class SimToursTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Tour 1 as the unit leaves the factory: preset 1 for 5 s (default
  // camera), preset 2 for 10 s (camera 1, blanked), preset 3 for 3 s (camera 2).
  void tourGoesRoundThePresets() {
    Runner r;
    QCOMPARE(r.video(), 1);
    QCOMPARE(hexText(r.ask("37 00")), QStringLiteral("37 00"));
    QVERIFY(r.runUntil([&] { return r.arrivedAt(1); }, 5000));
    QCOMPARE(r.video(), 1);  // the default camera keeps what was shown
    r.runFor(4900);
    QVERIFY(r.atPreset(1));
    QVERIFY(r.runUntil([&] { return !r.atPreset(1); }, 200));
    QCOMPARE(r.video(), 0);  // blanked on the way to preset 2
    QVERIFY(r.runUntil([&] { return r.arrivedAt(2); }, 10000));
    QCOMPARE(r.video(), 1);
    r.runFor(9900);
    QVERIFY(r.atPreset(2));
    QVERIFY(r.runUntil([&] { return r.arrivedAt(3); }, 10000));
    QCOMPARE(r.video(), 2);  // camera 2 at the end of the move
    r.runFor(2900);
    QVERIFY(r.atPreset(3));
    QVERIFY(r.runUntil([&] { return r.arrivedAt(1); }, 10000));  // and round again
    QCOMPARE(r.video(), 2);
    QVERIFY(r.running());
    QCOMPARE(int(r.ask("31 00 00 00 00 00 00 00")[7] & 0x40), 0x40);  // the executing bit
  }

  void tourEnds_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("stop flag of a poll") << Ending::StopFlag;
    QTest::newRow("the running tour cleared") << Ending::Clear;
    QTest::newRow("tilt resolver fault") << Ending::Fault;
    QTest::newRow("pan CW hard limit switch") << Ending::HardLimitSwitch;
    QTest::newRow("soft limit reached") << Ending::SoftLimit;
  }
  // Each ending comes during the blanked move to preset 2: the video comes back and the platform stops.
  void tourEnds() {
    QFETCH(Ending, ending);
    Runner r;
    if (ending == Ending::SoftLimit) r.unit.state().presets[2].angle[Pan] = -1750;
    QCOMPARE(hexText(r.ask("37 00")), QStringLiteral("37 00"));
    QVERIFY(r.runUntil([&] { return r.arrivedAt(1); }, 5000));
    QVERIFY(r.runUntil([&] { return !r.atPreset(1); }, 5200));
    r.runFor(200);
    QCOMPARE(r.video(), 0);
    switch (ending) {
      case Ending::StopFlag:
        r.ask("31 02 00 00 00 00 00 00");
        break;
      case Ending::Clear:
        QCOMPARE(hexText(r.ask("50 00")), QStringLiteral("50 00"));
        break;
      case Ending::Fault:
        r.unit.setFault(Tilt, kResolverFault, true);
        break;
      case Ending::HardLimitSwitch:
        r.unit.setFault(Pan, kHardLimitHigh, true);
        break;
      case Ending::SoftLimit:
        break;  // the move ends at the CCW soft limit
    }
    QVERIFY(r.runUntil([&] { return !r.running(); }, 10000));
    QCOMPARE(r.video(), 1);
    r.runFor(1000);
    QVERIFY(!executing(r.unit.state()));
    const auto at = r.unit.state().platform.position;
    r.runFor(20000);
    QCOMPARE(r.unit.state().platform.position, at);
    if (ending == Ending::SoftLimit) QCOMPARE(at[Pan], r.unit.state().platform.softLimits[LimitCcw]);
  }

  void corruptTourCountsAs255() {
    Runner r;
    r.unit.state().tours.corrupt[0] = true;
    QCOMPARE(hexText(r.ask("56 00")), QStringLiteral("56 00 FF"));
    QCOMPARE(hexText(r.ask("56 01")), QStringLiteral("56 01 00"));  // the other tours are sound
    QCOMPARE(hexText(r.ask("51 00 02")), QStringLiteral("51 00 02 83 03"));
    QCOMPARE(hexText(r.ask("51 00 FE")), QStringLiteral("51 00 FF 00 00"));
  }
};

QTEST_APPLESS_MAIN(SimToursTest)
#include "tst_sim_tours.moc"
