// Running a tour against the simulated unit in virtual time: the display
// follows the unit's answer, the editor is locked meanwhile, the platform
// goes from preset to preset, and Stop or a limit or fault returns to idle.

#include "Motion.h"
#include "StatusModel.h"
#include "TestSupport.h"
#include "TourRig.h"

#include <cmath>

using namespace vt;
using vt::test::TourRig;

namespace {

// The station shows the platform at preset n of the simulated unit.
bool showsPreset(TourRig& r, int n) {
  const auto& angle = r.sim().presets[std::size_t(n)].angle;
  return std::lround(r.station->status().PanPos() * 10) == angle[sim::Pan] &&
         std::lround(r.station->status().TiltPos() * 10) == angle[sim::Tilt];
}

void verifyIdle(TourRig& r, int tour) {
  QVERIFY(!r.runner().TourRunning());
  QVERIFY(r.editor().editingEnabled());
  QCOMPARE(r.runner().execCaption(), QStringLiteral("Execute Tour %1").arg(tour + 1));
}

}  // namespace

class TourRunTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void executedAndStopped() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.runner().execute();
    QCOMPARE(r.runner().execCaption(), QStringLiteral("Execute Tour 1"));  // not before the unit answers
    QVERIFY(r.settle());
    QCOMPARE(r.commands, QStringList{QStringLiteral("37 00")});
    QVERIFY(r.runner().TourRunning());
    QCOMPARE(r.runner().execCaption(), QStringLiteral("Executing Tour 1"));
    QVERIFY(!r.editor().editingEnabled());

    // The editor takes no edit while the tour runs; the count may still be asked.
    r.editor().selectTour(1);
    r.editor().selectRow(1);
    r.editor().deleteEntry();
    r.editor().clearTour();
    r.pickFrom(32);
    r.editor().addPreset();
    r.editor().requestCount();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, (QStringList{QStringLiteral("37 00"), QStringLiteral("56 00")}));

    // Preset 1, its 5 s dwell, then on to preset 2.
    QVERIFY(r.clock.runUntil([&] { return showsPreset(r, 1); }, 10000));
    const qint64 arrived = r.clock.nowMs();
    QVERIFY(r.clock.runUntil([&] { return !showsPreset(r, 1); }, 10000));
    const qint64 dwelt = r.clock.nowMs() - arrived;
    QVERIFY2(dwelt >= 4900 && dwelt <= 5300, qPrintable(QString::number(dwelt)));
    QVERIFY(r.clock.runUntil([&] { return showsPreset(r, 2); }, 10000));
    QVERIFY(r.runner().TourRunning());

    r.station->stopClicked();
    verifyIdle(r, 0);
    QCOMPARE(r.editor().selectedRow(), 0);
    QVERIFY(r.clock.runUntil([&] { return r.sim().tours.running < 0; }, 500));
    r.clock.advanceMs(12000);
    QVERIFY(showsPreset(r, 2));  // the unit ended the tour: no dwell ends, no next move
    QVERIFY(r.messages.isEmpty());
  }

  void limitOrFaultReturnsToIdle_data() {
    QTest::addColumn<bool>("softLimit");
    QTest::newRow("soft limit reached on the way to preset 1") << true;
    QTest::newRow("pan timeout fault during the tour") << false;
  }
  void limitOrFaultReturnsToIdle() {
    QFETCH(bool, softLimit);
    TourRig r;
    QVERIFY(r.goOnline());
    const int cwLimit = r.sim().platform.softLimits[sim::LimitCw];
    if (softLimit) r.sim().presets[1].angle[sim::Pan] = cwLimit + 50;
    r.runner().execute();
    QVERIFY(r.clock.runUntil([&] { return r.runner().TourRunning(); }, 2000));
    if (!softLimit) {
      r.clock.advanceMs(300);
      r.unit().setFault(sim::Pan, sim::kTimeoutFault, true);
    }
    QVERIFY(r.clock.runUntil([&] { return !r.runner().TourRunning(); }, 10000));
    verifyIdle(r, 0);
    QCOMPARE(r.editor().selectedRow(), -1);  // only Stop selects the first row
    QVERIFY(r.messages.isEmpty());
    QVERIFY(r.sim().tours.running < 0);  // the unit ends its tour by itself
    if (softLimit) QCOMPARE(r.sim().platform.position[sim::Pan], cwLimit);
  }

  // The selected tour stays CurrTour after the empty-tour answer, so the next command carries it, not 255.
  void emptyTourKeepsTheSelectedTour() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.editor().selectTour(1);
    QVERIFY(r.settle());
    r.commands.clear();
    r.runner().execute();
    QVERIFY(r.settle());
    QCOMPARE(r.messages, QStringList{QStringLiteral("Execute Tour: The tour is empty.")});
    verifyIdle(r, 1);
    QCOMPARE(r.editor().CurrTour(), 1);
    r.editor().requestCount();
    QVERIFY(r.settle());
    QCOMPARE(r.commands, (QStringList{QStringLiteral("37 01"), QStringLiteral("56 01")}));
  }

  void stopWhileIdleSelectsTheFirstRow() {
    TourRig r;
    QVERIFY(r.goOnline());
    QCOMPARE(r.editor().selectedRow(), -1);
    r.station->stopClicked();
    QCOMPARE(r.editor().selectedRow(), 0);
    verifyIdle(r, 0);
  }

  // Executing again while running: the caption is set again, nothing else changes.
  void executeAgainWhileRunning() {
    TourRig r;
    QVERIFY(r.goOnline());
    r.runner().execute();
    QVERIFY(r.settle());
    r.runner().execute();
    QVERIFY(r.settle());
    QVERIFY(r.runner().TourRunning());
    QCOMPARE(r.runner().execCaption(), QStringLiteral("Executing Tour 1"));
    QVERIFY(!r.editor().editingEnabled());
  }
};

QTEST_GUILESS_MAIN(TourRunTest)
#include "tst_tour_run.moc"
