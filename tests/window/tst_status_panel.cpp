// The status panel and the instruments as an operator reads them: lamps that
// differ in colour, a fault named in the status bar, an old target shown as
// old, limit needles that show the unit's limits, digit spinners under their
// digits, camera answers a byte at a time.

#include "AngularGauge.h"
#include "FaultLine.h"
#include "GaugeModel.h"
#include "LedDisplay.h"
#include "ShapeLed.h"
#include "SimUnit.h"
#include "SpinButton.h"
#include "StatusModel.h"
#include "StatusPanel.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QLabel>
#include <QTest>

using namespace vt;
using vt::test::WindowRig;

namespace {

const QColor kRed(255, 0, 0), kGrey(224, 224, 224);

QColor lamp(const WindowRig& r, const QString& name) { return r.find<ShapeLed>(name)->Color(); }
bool dimmed(const WindowRig& r, const QString& name) { return r.find<LedDisplay>(name)->Dimmed(); }
bool travelBandDrawn(const WindowRig& r) {
  return r.find<AngularGauge>(QStringLiteral("PanGauge"))->BandsDrawn().value(BandPanTravel);
}

}  // namespace

class StatusPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Off is grey, a fault is red and is named in the status bar until reset.
  void faultLampsAndTheirLine() {
    WindowRig r;
    QVERIFY(r.goOnline());
    const QStringList faults{QStringLiteral("PTOLed"), QStringLiteral("PDELed"), QStringLiteral("PRFLed"),
                             QStringLiteral("TTOLed"), QStringLiteral("TDELed"), QStringLiteral("TRFLed")};
    for (const QString& f : faults) QCOMPARE(lamp(r, f), kGrey);
    auto* line = r.find<QLabel>(QStringLiteral("FaultLine"));
    QCOMPARE(line->text(), QString());
    r.station->simUnit().setFault(sim::Tilt, sim::kTimeoutFault, true);
    QVERIFY(r.clock.runUntil([&] { return lamp(r, QStringLiteral("TTOLed")) == kRed; }, 2000));
    QCOMPARE(line->text(), QStringLiteral("Fault: Tilt Timeout"));
    QCOMPARE(lamp(r, QStringLiteral("PTOLed")), kGrey);
    r.station->simUnit().setFault(sim::Tilt, sim::kTimeoutFault, false);
    r.click(QStringLiteral("ResetBut"));
    QVERIFY(r.clock.runUntil([&] { return line->text().isEmpty(); }, 2000));
    QCOMPARE(lamp(r, QStringLiteral("TTOLed")), kGrey);
  }

  // The colour key is a framed legend of flat swatches, not three more lamps.
  void legendIsNoLamps() {
    WindowRig r;
    auto* legend = r.find<QWidget>(QStringLiteral("LampLegend"));
    QVERIFY(legend->findChildren<ShapeLed*>().isEmpty());
    QStringList texts;
    for (auto* l : legend->findChildren<QLabel*>()) texts << l->text();
    for (const char* t : {"Moving", "Soft Limit", "Hard Limit"}) QVERIFY2(texts.contains(QLatin1String(t)), t);
    QCOMPARE(r.find<StatusPanel>(QStringLiteral("StatusPanel"))->findChildren<ShapeLed*>().size(), 13);
  }

  // The target is shown bright, with its needles and bands, only while the unit executes.
  void destinationLiveOnlyWhileExecuting() {
    WindowRig r;
    QVERIFY(r.goOnline());
    const GaugeModel& g = r.station->status().gauge();
    QVERIFY(dimmed(r, QStringLiteral("PDesLed")) && dimmed(r, QStringLiteral("TDesLed")));
    QVERIFY(!dimmed(r, QStringLiteral("PanPosLED")));
    QVERIFY(!g.needleVisible(NeedlePanDes));
    r.station->selectTab(TabMoveTo);
    auto* spin = r.find<SpinButton>(QStringLiteral("PanDesBut(4)"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, spin->upRect().center());  // 100 further
    r.click(QStringLiteral("AbsoBut"));
    QVERIFY(r.clock.runUntil([&] { return r.station->status().executing(); }, 2000));
    QVERIFY(!dimmed(r, QStringLiteral("PDesLed")));
    QVERIFY(g.needleVisible(NeedlePanDes));
    QVERIFY(g.band(BandPanTravel).shown);
    QVERIFY(travelBandDrawn(r));
    r.click(QStringLiteral("StopBut"));
    QVERIFY(r.clock.runUntil([&] { return !r.station->status().executing(); }, 3000));
    QVERIFY(dimmed(r, QStringLiteral("PDesLed")));
    QVERIFY(!g.needleVisible(NeedlePanDes) && !g.needleVisible(NeedleTiltDes));
    QVERIFY(!g.band(BandPanTravel).shown);
    QVERIFY(!travelBandDrawn(r));
  }

  // A limit needle let go somewhere else goes back to the unit's limit; nothing is sent.
  void draggedLimitNeedleReturns() {
    WindowRig r;
    QVERIFY(r.goOnline());
    AngularGauge* gauge = r.window->statusPanel()->gauge();
    const double limit = gauge->needleValue(NeedlePanMax);
    QCOMPARE(limit, r.station->status().gauge().needleValue(NeedlePanMax));
    const QPointF c = QRectF(gauge->rect()).center();
    const QPoint grip = (c + (gauge->needleTip(NeedlePanMax) - c) * 0.9).toPoint();
    const QPoint elsewhere = (c + (c - gauge->needleTip(NeedlePanMax)) * 0.5).toPoint();
    QTest::mousePress(gauge, Qt::LeftButton, {}, grip);
    QTest::mouseMove(gauge, elsewhere);
    QVERIFY(gauge->needleValue(NeedlePanMax) != limit);
    QTest::mouseRelease(gauge, Qt::LeftButton, {}, elsewhere);
    QCOMPARE(gauge->needleValue(NeedlePanMax), limit);
  }

  // Each spinner stands under the digit it changes.
  void spinnersUnderTheirDigits() {
    WindowRig r;
    r.station->selectTab(TabMoveTo);
    for (const char* entry : {"PanDes", "TiltCor"}) {
      auto* display = r.find<LedDisplay>(QStringLiteral("%1LED").arg(QLatin1String(entry)));
      QCOMPARE(display->Unit(), QStringLiteral("\u00B0"));
      for (int k = 0; k < 5; ++k) {
        auto* b = r.find<SpinButton>(QStringLiteral("%1But(%2)").arg(QLatin1String(entry)).arg(k));
        const double digit = display->mapTo(r.window.get(), QPointF(display->digitCentre(k), 0)).x();
        const double spinner = b->mapTo(r.window.get(), QPointF(b->width() / 2.0, 0)).x();
        QVERIFY2(qAbs(digit - spinner) <= 2.0,
                 qPrintable(QStringLiteral("%1 %2: %3 %4").arg(entry).arg(k).arg(digit).arg(spinner)));
      }
    }
  }
};

QTEST_MAIN(StatusPanelTest)
#include "tst_status_panel.moc"
