// The status model and the soft limits fed replies through the link's
// dispatch table, as the receive handler delivers them: reports, the
// destination sync, the gauge and band rules, lamps and the stop condition.

#include "Bytes.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "SoftLimits.h"
#include "StatusModel.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;

namespace {

struct Rig {
  ManualClock clock;
  LinkEngine link{clock};
  StatusModel status{link};
  SoftLimits limits{link, status};

  // A good reply of this payload (opcode first), as the receive handler dispatches it.
  void deliver(std::vector<std::uint8_t> payload) {
    RxBuffer rx{};
    std::copy(payload.begin(), payload.end(), rx.begin());
    const std::size_t n = payload.size();
    rx[n] = Calc_LRC(0, payload);
    rx[n + 1] = ETX;
    link.dispatch().dispatch(rx, int(n + 2));
  }

  // A 0x31-0x36 reply at these angles (degrees).
  void report(double pan, double tilt, std::uint8_t unitStatus = 0, std::uint8_t panStatus = 0,
              std::uint8_t tiltStatus = 0, std::uint8_t opcode = 0x31) {
    const int p = encodeAngle(pan), t = encodeAngle(tilt);
    deliver({opcode, lowByte(p), highByte(p), lowByte(t), highByte(t), panStatus, tiltStatus, unitStatus, 10, 20, 30,
             40, 0, 0});
  }
  // A destination report of a move under way (Executing set), or of one that has ended.
  void destination(double pan, double tilt, bool executing = true) {
    report(pan, tilt, executing ? 0x60 : 0x20, 0, 0, 0x33);
  }

  void limitReply(int index, double degrees) {
    const int a = encodeAngle(degrees);
    deliver({0x81, std::uint8_t(index), lowByte(a), highByte(a)});
  }

  const GaugeModel& gauge() const { return status.gauge(); }
};

}  // namespace

class StatusModelTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // A lost port clears what moves (direction, limits, Executing) and keeps
  // the faults last reported.
  void lostPortClearsMotionAndKeepsFaults() {
    Rig r;
    // Moving CW at the soft limit, tilt at its hard limit, executing, pan timeout and tilt dir fault.
    r.report(1, 2, 0x48, 0x80 | 0x08, 0x20 | 0x04);
    QCOMPARE(r.status.lamp(Lamp::CWLed), LampColour::Yellow);
    QCOMPARE(r.status.lamp(Lamp::ExecLed), LampColour::Green);
    QSignalSpy lamps(&r.status, &StatusModel::lampsChanged);
    r.status.clearMotion();
    QCOMPARE(lamps.size(), 1);
    for (Lamp l : {Lamp::CWLed, Lamp::CCWLed, Lamp::UpLed, Lamp::DownLed, Lamp::ExecLed})
      QCOMPARE(r.status.lamp(l), LampColour::LightGrey);
    QCOMPARE(r.status.lamp(Lamp::PTOLed), LampColour::Red);
    QCOMPARE(r.status.lamp(Lamp::TDELed), LampColour::Red);
    QVERIFY(!r.status.executing());
  }

  void positionAndDestinationReports() {
    Rig r;
    r.status.setDesSyncPending(false);
    QSignalSpy positions(&r.status, &StatusModel::positionReported);
    QSignalSpy destinations(&r.status, &StatusModel::destinationReported);
    r.report(12.3, -4.5);
    QCOMPARE(r.status.PanPos(), 12.3f);
    QCOMPARE(r.status.TiltPos(), -4.5f);
    QCOMPARE(r.status.PanDes(), 0.0f);
    r.destination(45.0, 10.0);
    QCOMPARE(r.status.PanDes(), 45.0f);
    QCOMPARE(r.status.TiltDes(), 10.0f);
    QCOMPARE(r.status.PanPos(), 12.3f);  // a destination report leaves the position alone
    r.report(12.3, -4.5);                // unchanged, but still reported
    QCOMPARE(positions.count(), 2);
    QCOMPARE(destinations.count(), 1);
    QCOMPARE(destinations.first().at(0).toFloat(), 45.0f);
    QCOMPARE(r.status.lensText(0), QStringLiteral("10"));
    QCOMPARE(r.status.lensText(3), QStringLiteral("40"));
  }

  // Pending at load: the first report's position becomes the destination, even for a destination report.
  void destinationSync() {
    Rig r;
    QVERIFY(r.status.DesSyncPending());
    QSignalSpy synced(&r.status, &StatusModel::destinationSynced);
    r.destination(45.0, 10.0);
    QCOMPARE(r.status.PanDes(), 0.0f);
    QCOMPARE(r.status.TiltDes(), 0.0f);
    QVERIFY(!r.status.DesSyncPending());
    QCOMPARE(synced.count(), 1);
    r.report(5, 6);
    QCOMPARE(r.status.PanDes(), 0.0f);  // no longer pending
    r.status.setDesSyncPending(true);
    r.report(7, 8);
    QCOMPARE(r.status.PanDes(), 7.0f);
    QCOMPARE(r.status.TiltDes(), 8.0f);
    QCOMPARE(synced.count(), 2);
  }

  void shortReplyChangesOnlyWhatItCarries() {
    Rig r;
    r.status.setDesSyncPending(false);
    r.report(10, 20, 0, 0x80);
    r.deliver({0x31, 0x64, 0x00, 0x64, 0x00, 0x01});  // pan status only
    QCOMPARE(r.status.PanPos(), 10.0f);               // without UnitStatus the angles are not taken
    QCOMPARE(int(r.status.PanStatus()), 0x01);
    QCOMPARE(r.status.lensText(0), QStringLiteral("10"));
  }

  void gaugeNeedlesAndScales_data() {
    QTest::addColumn<double>("panOffset");
    QTest::addColumn<double>("tiltOffset");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<QString>("expected");  // needle 0, needle 4, pan scale min max first last, tilt scale min max
    QTest::newRow("-190 shows at 170") << 0.0 << 0.0 << -190.0 << 0.0 << "170 0 -180 180 -135 180 -90 90";
    QTest::newRow("-0.5 shows at -1") << 0.0 << 0.0 << -0.5 << -0.5 << "-1 -1 -180 180 -135 180 -90 90";
    QTest::newRow("190 shows at -170") << 0.0 << 0.0 << 190.0 << 12.7 << "-170 12 -180 180 -135 180 -90 90";
    QTest::newRow("offset 10.7") << 10.7 << 0.0 << 0.0 << 0.0 << "0 0 -170 190 -125 190 -90 90";
    QTest::newRow("tilt offset -5.5") << 0.0 << -5.5 << 0.0 << 0.0 << "0 0 -180 180 -135 180 -96 84";
  }
  void gaugeNeedlesAndScales() {
    QFETCH(double, panOffset);
    QFETCH(double, tiltOffset);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(QString, expected);
    Rig r;
    r.status.setOffsets(float(panOffset), float(tiltOffset));
    r.report(pan, tilt);
    const GaugeModel& g = r.gauge();
    const GaugeScaleRange& p = g.scale(kPanScale);
    const GaugeScaleRange& t = g.scale(kTiltScale);
    const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(g.needleValue(NeedlePan))
                            .arg(g.needleValue(NeedleTilt))
                            .arg(p.min)
                            .arg(p.max)
                            .arg(p.firstLabel)
                            .arg(p.lastLabel)
                            .arg(t.min)
                            .arg(t.max);
    QCOMPARE(got, expected);
  }

  // The wrap uses the pan scale as it stood before this refresh.
  void panWrapUsesThePriorScale() {
    Rig r;
    r.status.setOffsets(100, 0);  // the scale moves to -80 ... 280 at this refresh
    r.report(-100, 0);
    QCOMPARE(r.gauge().needleValue(NeedlePan), -100.0);  // within the prior -180 ... 180
    r.report(-100, 0);
    QCOMPARE(r.gauge().needleValue(NeedlePan), 260.0);
  }

  void travelBand_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("destination");
    QTest::addColumn<bool>("shown");
    QTest::newRow("0.9 apart") << 10.0 << 10.9 << false;
    QTest::newRow("1.0 apart") << 10.0 << 11.0 << true;
    QTest::newRow("1.0 apart the other way") << 12.3 << 11.3 << true;
    QTest::newRow("same") << -5.0 << -5.0 << false;
    QTest::newRow("far") << 100.0 << -100.0 << true;
  }
  void travelBand() {
    QFETCH(double, position);
    QFETCH(double, destination);
    QFETCH(bool, shown);
    Rig r;
    r.status.setDesSyncPending(false);
    r.report(position, position);
    r.destination(destination, destination);
    for (int band : {BandPanTravel, BandTiltTravel}) {
      const GaugeBandState& b = r.gauge().band(band);
      QCOMPARE(b.shown, shown);
      if (shown) {
        QCOMPARE(b.start, std::min(double(float(position)), double(float(destination))));
        QCOMPARE(b.end, std::max(double(float(position)), double(float(destination))));
      } else {
        QCOMPARE(b.start, double(float(position)));
        QCOMPARE(b.end, double(float(position)));
      }
    }
  }

  // Once nothing executes, the old target is no longer shown on the gauge.
  void destinationShownOnlyWhileExecuting() {
    Rig r;
    r.status.setDesSyncPending(false);
    r.report(0, 0);
    r.destination(40, 20);
    QVERIFY(r.gauge().needleVisible(NeedlePanDes));
    QVERIFY(r.gauge().needleVisible(NeedleTiltDes));
    r.destination(40, 20, false);
    QVERIFY(!r.gauge().needleVisible(NeedlePanDes));
    QVERIFY(!r.gauge().needleVisible(NeedleTiltDes));
    for (int band : {BandPanTravel, BandTiltTravel}) QVERIFY(!r.gauge().band(band).shown);
    QCOMPARE(r.status.PanDes(), 40.0f);  // the value is kept; the panel dims its display
  }

  void cameraReplies() {
    Rig r;
    QSignalSpy changed(&r.status, &StatusModel::cameraReplyChanged);
    QCOMPARE(r.status.cameraReplyText(0), QStringLiteral("Incoming"));
    r.deliver({0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x0A, 0x41, 0x0D});
    QCOMPARE(r.status.cameraReplyText(0), QStringLiteral("Incoming"));  // count 0: unchanged
    QCOMPARE(r.status.cameraReplyText(1), QStringLiteral("0A 41 0D"));
    r.status.setCameraReplyHex(0, false);
    r.deliver({0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x4F, 0x4B});
    QCOMPARE(r.status.cameraReplyText(0), QStringLiteral("OK"));
    QCOMPARE(r.status.cameraReplyText(1), QStringLiteral("0A 41 0D"));
    r.status.clearCameraReply(1);
    QCOMPARE(r.status.cameraReplyText(1), QString());
    QCOMPARE(changed.count(), 3);
    r.deliver({0x33, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 2, 0, 0x4F, 0x4B});  // only the poll reply carries them
    QCOMPARE(changed.count(), 3);
  }

  // The lamps and the stop condition follow the last 0x31-0x36 reply after every good reply.
  void stopConditionAfterAnyReply() {
    Rig r;
    QSignalSpy stops(&r.status, &StatusModel::stopCondition);
    QSignalSpy lamps(&r.status, &StatusModel::lampsChanged);
    r.report(0, 0, 0x10);  // override active alone
    QCOMPARE(stops.count(), 0);
    QCOMPARE(r.status.lamp(Lamp::SLOverLed), LampColour::Red);
    r.report(0, 0, 0x00, 0x00, 0x80);  // up soft limit
    QCOMPARE(r.status.lamp(Lamp::UpLed), LampColour::Yellow);
    QCOMPARE(stops.count(), 1);
    r.deliver({0x85, 0, 0, 0, 0});  // another opcode: the lamps stand, the condition is still present
    QCOMPARE(stops.count(), 2);
    QCOMPARE(lamps.count(), 2);  // redrawn only when a colour changed
    r.report(0, 0, 0x0F, 0x04);  // pan direction fault while moving every way
    QCOMPARE(r.status.lamp(Lamp::PDELed), LampColour::Red);
    QCOMPARE(r.status.lamp(Lamp::DownLed), LampColour::Green);
    QCOMPARE(stops.count(), 3);
  }

  void contRotationFollowsUnitStatus() {
    Rig r;
    QSignalSpy cont(&r.status, &StatusModel::contRotationChanged);
    r.report(0, 0, 0x80);
    QVERIFY(r.status.ContRotation());
    QVERIFY(!r.limits.setButtonEnabled(LimitCw));
    QVERIFY(!r.limits.setButtonEnabled(LimitCcw));
    QVERIFY(r.limits.setButtonEnabled(LimitUp));
    r.report(0, 0, 0x00);
    QVERIFY(r.limits.setButtonEnabled(LimitCw));
    QCOMPARE(cont.count(), 2);
  }

  void limitReplyShowsTheLimit() {
    Rig r;
    r.report(0, 0);
    r.deliver({0x81, 0x01, 0x18, 0xFC});  // raw -1000
    QCOMPARE(r.limits.PanMinLimit(), -100.0f);
    QCOMPARE(r.limits.labelText(LimitCcw), QStringLiteral("-100.00"));
    QCOMPARE(r.gauge().needleValue(NeedlePanMin), -100.0);
    QCOMPARE(r.gauge().band(BandPanBeyondCcw).start, -180.0);
    QCOMPARE(r.gauge().band(BandPanBeyondCcw).end, -100.0);
    r.limitReply(LimitUp, 45.5);
    QCOMPARE(r.limits.TiltMaxLimit(), 45.5f);
    QCOMPARE(r.limits.labelText(LimitUp), QStringLiteral("45.50"));
    QCOMPARE(r.gauge().needleValue(NeedleTiltMax), 45.5);
  }

  void badLimitRepliesChangeNothing() {
    Rig r;
    QSignalSpy changed(&r.limits, &SoftLimits::changed);
    r.deliver({0x81, 0x04, 0x18, 0xFC});  // no such index
    r.deliver({0x81, 0x83, 0x18, 0xFC});  // the read form echoed back
    r.deliver({0x81, 0x00, 0x18});        // short
    QCOMPARE(changed.count(), 0);
    for (int i = 0; i < 4; ++i) QCOMPARE(r.limits.limit(i), 0.0f);
  }

  void rangeBands_data() {
    QTest::addColumn<double>("cw");
    QTest::addColumn<double>("ccw");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("bands");  // start:end of bands 0-5
    QTest::newRow("within the scales") << 170.0 << -170.0 << 80.0 << -30.0
                                       << "-170:170 170:180 -180:-170 -30:80 80:90 -90:-30";
    QTest::newRow("at the scale ends") << 180.0 << -180.0 << 90.0 << -90.0
                                       << "-180:180 179:180 -180:-179 -90:90 89.99:90 -90:-89.99";
    QTest::newRow("beyond the scale ends")
        << 200.0 << -200.0 << 95.0 << -95.0 << "-180:180 179:180 -180:-179 -95:95 89.99:90 -90:-89.99";
  }
  void rangeBands() {
    QFETCH(double, cw);
    QFETCH(double, ccw);
    QFETCH(double, up);
    QFETCH(double, down);
    QFETCH(QString, bands);
    Rig r;
    r.report(0, 0);
    r.limitReply(LimitCw, cw);
    r.limitReply(LimitCcw, ccw);
    r.limitReply(LimitUp, up);
    r.limitReply(LimitDown, down);
    QStringList got;
    for (int b = BandPanRange; b <= BandTiltBeyondDown; ++b)
      got << QStringLiteral("%1:%2").arg(r.gauge().band(b).start).arg(r.gauge().band(b).end);
    QCOMPARE(got.join(QLatin1Char(' ')), bands);
  }

  void continuousRotationHidesThePanLimits() {
    Rig r;
    r.status.setOffsets(10.7f, 0);
    r.report(0, 0, 0x80);
    r.limitReply(LimitDown, -30);
    QCOMPARE(r.limits.TiltMinLimit(), -30.0f);
    QCOMPARE(r.limits.PanMinLimit(), -170.0f);  // the pan scale's ends
    QCOMPARE(r.limits.PanMaxLimit(), 190.0f);
    QVERIFY(!r.limits.labelVisible(LimitCw));
    QVERIFY(!r.limits.labelVisible(LimitCcw));
    QVERIFY(r.limits.labelVisible(LimitDown));
    QVERIFY(!r.gauge().needleVisible(NeedlePanMin));
    QVERIFY(!r.gauge().needleVisible(NeedlePanMax));
    QVERIFY(r.gauge().needleVisible(NeedleTiltMin));
    r.limitReply(LimitCw, 120);
    QCOMPARE(r.limits.labelText(LimitCw), QStringLiteral("120.00"));  // written, still out of sight
    QCOMPARE(r.limits.PanMaxLimit(), 190.0f);
    QVERIFY(!r.limits.labelVisible(LimitCw));
    // Once the unit no longer turns continuously, the next limit read shows the pan limits again.
    r.report(0, 0, 0x00);
    r.limitReply(LimitCw, 120);
    QCOMPARE(r.limits.PanMaxLimit(), 120.0f);
    QVERIFY(r.limits.labelVisible(LimitCw));
    QVERIFY(r.gauge().needleVisible(NeedlePanMax));
  }

  void overrideRequest() {
    Rig r;
    QVERIFY(!r.limits.SLOverride());
    r.limits.toggleOverride();
    QVERIFY(r.limits.SLOverride());
    QVERIFY(BitIsSet(r.link.CtrlFlags(), kFlagSoftLimitOverride));
    QCOMPARE(r.status.lamp(Lamp::SLOverLed), LampColour::LightGrey);  // until the unit reports it
    r.report(0, 0, 0x10);
    QCOMPARE(r.status.lamp(Lamp::SLOverLed), LampColour::Red);
    r.limits.toggleOverride();
    QVERIFY(!BitIsSet(r.link.CtrlFlags(), kFlagSoftLimitOverride));
  }

  void draggedLimitNeedles_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::newRow("pan") << int(NeedlePanMin) << int(NeedlePanMax);
    QTest::newRow("tilt") << int(NeedleTiltMin) << int(NeedleTiltMax);
  }
  // Nothing is sent for a drag, so the needle goes back to the limit the unit holds.
  void draggedLimitNeedles() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    GaugeModel g;
    g.setNeedleValue(lower, 30);
    g.setNeedleValue(upper, 50);
    QSignalSpy changed(&g, &GaugeModel::needleChanged);
    g.needleMoved(upper, 20);
    QCOMPARE(g.needleValue(upper), 50.0);
    QCOMPARE(g.needleValue(lower), 30.0);
    QCOMPARE(changed.count(), 1);  // the widget is told to show the held value again
    QCOMPARE(changed[0][0].toInt(), upper);
  }
};

QTEST_GUILESS_MAIN(StatusModelTest)
#include "tst_status_model.moc"
