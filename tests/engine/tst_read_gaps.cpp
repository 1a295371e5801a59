// What the station could not read from the unit, against the in-process
// simulated unit in virtual time: a soft limit left unanswered shows "--",
// bounds nothing and has no needle; the status bar names it and "Read again"
// fills it; and the pan limits come back, read again, when continuous
// rotation ends.

#include "CommandLog.h"
#include "MoveTo.h"
#include "ReplyFaults.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "SoftLimits.h"
#include "StatusModel.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;

namespace {

struct Rig : test::CommandLog, test::SimStation {
  Rig() {
    watch(*station);
    station->load();
  }
  sim::SimUnit& unit() { return station->simUnit(); }
  SoftLimits& limits() { return station->softLimits(); }
  const GaugeModel& gauge() { return station->status().gauge(); }
  bool goOnline() {
    station->session().start();
    const bool ok = clock.runUntil([this] { return station->tabsEnabled(); }, 20000);
    commands.clear();
    return ok;
  }
  // The move-to pan entry spun by hundreds from where it stands, `times` times.
  double spinPan(bool up, int times) {
    for (int i = 0; i < times; ++i) station->moveTo().spin(0, 4, up);
    return station->moveTo().panEntry();
  }
};

}  // namespace

class ReadGapsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void limitNeverAnsweredShowsDashesAndBoundsNothing() {
    Rig r;
    // Every answer to 81 81 at start-up is lost.
    test::faultReplyTo(r.station->link(), r.unit(), {0x81, 0x81}, test::ReplyFault::Drop, 3);
    QVERIFY(r.goOnline());
    QVERIFY(r.limits().unread(LimitCcw));
    QCOMPARE(r.limits().labelText(LimitCcw), QStringLiteral("--"));
    QCOMPARE(r.limits().labelText(LimitCw), QStringLiteral("170.00"));
    QVERIFY(!r.gauge().needleVisible(NeedlePanMin));
    QVERIFY(r.gauge().needleVisible(NeedlePanMax));
    QCOMPARE(r.gauge().band(BandPanBeyondCcw).end, r.gauge().scale(kPanScale).min + 1.0);
    QCOMPARE(r.station->readGapsText(), QStringLiteral("Soft limits CCW not read from the unit"));
    // The entry goes past where the limit was: the unread limit bounds nothing.
    r.station->moveTo().setEntry(0, 0);
    QCOMPARE(r.spinPan(false, 3), -300.0);
    QCOMPARE(r.spinPan(true, 5), 170.0);  // the CW limit, read, still bounds

    // "Read again" reads what is missing, and only that group.
    r.station->readAgain();
    QVERIFY(r.clock.runUntil([&] { return !r.limits().unread(LimitCcw); }, 2000));
    r.clock.advanceMs(500);
    QCOMPARE(r.commands, (QStringList{QStringLiteral("81 80"), QStringLiteral("81 81"), QStringLiteral("81 82"),
                                      QStringLiteral("81 83")}));
    QCOMPARE(r.limits().labelText(LimitCcw), QStringLiteral("-170.00"));
    QVERIFY(r.gauge().needleVisible(NeedlePanMin));
    QCOMPARE(r.station->readGapsText(), QString());
    r.station->moveTo().setEntry(0, 0);
    QCOMPARE(r.spinPan(false, 3), -170.0);
    r.station->readAgain();  // nothing missing: nothing sent
    r.clock.advanceMs(500);
    QCOMPARE(r.commands.size(), 4);
  }

  // When continuous rotation ends the unit's pan limits are in force again at
  // once (labels, needles and entry bounds alike) and are read again.
  void panLimitsComeBackWhenContinuousRotationEnds() {
    Rig r;
    QVERIFY(r.goOnline());
    r.unit().setContinuousRotation(true);
    QVERIFY(r.clock.runUntil([&] { return r.station->status().ContRotation(); }, 1000));
    r.limits().setLimitHere(LimitUp);  // any limit reply puts the pan scale's ends in force
    QVERIFY(r.clock.runUntil([&] { return r.limits().PanMaxLimit() == 180.0f; }, 1000));
    QVERIFY(!r.limits().labelVisible(LimitCw));
    r.commands.clear();

    r.unit().setContinuousRotation(false);
    QVERIFY(r.clock.runUntil([&] { return !r.station->status().ContRotation(); }, 1000));
    QCOMPARE(r.limits().PanMaxLimit(), 170.0f);
    QCOMPARE(r.limits().PanMinLimit(), -170.0f);
    QVERIFY(r.limits().labelVisible(LimitCw));
    QCOMPARE(r.limits().labelText(LimitCw), QStringLiteral("170.00"));
    QVERIFY(r.gauge().needleVisible(NeedlePanMax));
    QCOMPARE(r.gauge().needleValue(NeedlePanMax), 170.0);
    QCOMPARE(r.gauge().band(BandPanBeyondCw).start, 170.0);
    r.station->moveTo().setEntry(0, 0);
    QCOMPARE(r.spinPan(true, 3), 170.0);
    r.clock.advanceMs(500);
    QCOMPARE(r.commands, (QStringList{QStringLiteral("81 80"), QStringLiteral("81 81")}));
    QCOMPARE(r.limits().PanMaxLimit(), 170.0f);
  }
};

QTEST_GUILESS_MAIN(ReadGapsTest)
#include "tst_read_gaps.moc"
