// The jog bytes from pointer positions, and the jog model's rules: the axis
// combination, the pad switched by the tabs, the release and the stops.

#include "JogRig.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;

namespace {

using Rig = vt::test::JogRig;

}  // namespace

// The tests call the model with plain coordinates and button flags, then read the bytes back from
// the link engine, so they check what the engine holds and not a copy in the model.
class JogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // One table of the pad and strip cases: where, which control, what byte.
  void bytes_data() {
    QTest::addColumn<QString>("control");  // pad, zoom, focus
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("first");   // pan byte, or the lens byte
    QTest::addColumn<int>("second");  // tilt byte
    // The low bit of a byte is the direction and the upper seven are the speed. Pan sets the bit
    // right of centre, tilt above it. The exact centre counts as right for pan, so it gives 01 at
    // speed 0, while tilt gives 00.
    QTest::newRow("pad centre") << "pad" << 60.0 << 60.0 << true << 0x01 << 0x00;
    // x 120 gives speed 127, and 2 * 127 + 1 is FF. y 1 gives speed 126 upwards, and 2 * 126 + 1
    // is FD.
    QTest::newRow("pad top right") << "pad" << 120.0 << 1.0 << true << 0xFF << 0xFD;
    QTest::newRow("pad bottom left") << "pad" << 1.0 << 120.0 << true << 0xFC << 0xFE;
    QTest::newRow("pad fractions") << "pad" << 60.9 << 59.5 << true << 0x03 << 0x05;
    // A tenth left of centre already gives speed 1 to the left, 02, so fractions count and are not
    // cut off before the scaling.
    QTest::newRow("pad just left of centre") << "pad" << 59.9 << 60.0 << true << 0x02 << 0x00;
    // Valid positions start at 1 and end below 121 on both axes, so 0.99 is out while 1.0 and
    // 120.0 are in.
    QTest::newRow("pad x 0") << "pad" << 0.0 << 60.0 << false << 0 << 0;
    QTest::newRow("pad x 0.99") << "pad" << 0.99 << 60.0 << false << 0 << 0;
    QTest::newRow("pad x 121") << "pad" << 121.0 << 60.0 << false << 0 << 0;
    QTest::newRow("pad y 121") << "pad" << 60.0 << 121.0 << false << 0 << 0;
    QTest::newRow("pad negative") << "pad" << -5.0 << -5.0 << false << 0 << 0;
    // Far beyond the range of int, where converting before the range check would be undefined.
    QTest::newRow("pad far off") << "pad" << 1e12 << 60.0 << false << 0 << 0;
    // The strips use only y for the speed, and their direction bits are opposite: zoom sets it
    // below the centre, as pan does to the right, and focus above it, as tilt does.
    QTest::newRow("zoom top") << "zoom" << 20.0 << 1.0 << true << 0xFC << 0;
    QTest::newRow("zoom bottom") << "zoom" << 20.0 << 120.0 << true << 0xFF << 0;
    QTest::newRow("zoom centre") << "zoom" << 20.0 << 60.0 << true << 0x01 << 0;
    QTest::newRow("focus top") << "focus" << 20.0 << 1.0 << true << 0xFD << 0;
    QTest::newRow("focus bottom") << "focus" << 20.0 << 120.0 << true << 0xFE << 0;
    QTest::newRow("focus centre") << "focus" << 20.0 << 60.0 << true << 0x00 << 0;
    // Across a strip the limit is 39, not included, so 38.9 still counts.
    QTest::newRow("zoom x 39") << "zoom" << 39.0 << 60.0 << false << 0 << 0;
    QTest::newRow("zoom x 38.9") << "zoom" << 38.9 << 60.0 << true << 0x01 << 0;
    QTest::newRow("focus y 0") << "focus" << 20.0 << 0.5 << false << 0 << 0;
  }
  void bytes() {
    QFETCH(QString, control);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, valid);
    QFETCH(int, first);
    QFETCH(int, second);
    Rig r;
    // The pad gives nothing until the Jog tab has been selected once, so every pad test starts
    // with this call.
    r.jog.tabChanged(1, TabJog);
    if (control == QLatin1String("pad")) {
      QCOMPARE(padPositionValid(x, y), valid);
      const Pointer p = r.jog.padPress(x, y, false, true);
      QCOMPARE(p, valid ? Pointer::Crosshair : Pointer::Arrow);
      QCOMPARE(int(r.bytes().pan), first);
      QCOMPARE(int(r.bytes().tilt), second);
    } else {
      const int strip = control == QLatin1String("zoom") ? Zoom2Strip : Focus1Strip;
      QCOMPARE(lensPositionValid(x, y), valid);
      const Pointer p = r.jog.lensPress(strip, x, y, true);
      // Off the strip the pointer shape is left alone, whereas the pad turns it back into an
      // arrow.
      QCOMPARE(p, valid ? Pointer::Crosshair : Pointer::Unchanged);
      const JogBytes& b = r.bytes();
      QCOMPARE(int(strip == Zoom2Strip ? b.zoom2 : b.focus1), first);
      // The other lens bytes and both axes must stay 0, so a strip writes to no byte but its own.
      QCOMPARE(b.pan | b.tilt | b.zoom1 | b.focus2 | (strip == Zoom2Strip ? b.focus1 : b.zoom2), 0);
    }
  }

  // Any button other than the left one alone gives 0 (a strip keeps its pointer shape).
  void otherButtonsStop() {
    Rig r;
    r.jog.tabChanged(1, TabJog);
    r.jog.padPress(100, 10, false, true);
    QVERIFY(r.bytes().pan && r.bytes().tilt);
    // The position is still a valid one, so it is the missing left button alone that stops the
    // axes.
    QCOMPARE(r.jog.padMove(100, 10, false), Pointer::Arrow);
    QCOMPARE(int(r.bytes().pan | r.bytes().tilt), 0);
    r.jog.lensPress(Zoom1Strip, 20, 10, true);
    QVERIFY(r.bytes().zoom1);
    QCOMPARE(r.jog.lensMove(Zoom1Strip, 20, 10, false), Pointer::Unchanged);
    QCOMPARE(int(r.bytes().zoom1), 0);
  }

  void axisCombination() {
    Rig r;
    QCOMPARE(r.jog.axisCaption(), QStringLiteral("Jog Disabled"));
    // The third argument is the right button, which steps through the axis combinations, and the
    // fourth is the left, which jogs. With the pad off neither has an effect.
    r.jog.padPress(60, 60, true, false);  // before the Jog tab was ever selected
    QCOMPARE(r.jog.axisCaption(), QStringLiteral("Jog Disabled"));
    r.jog.padPress(100, 10, false, true);
    QCOMPARE(int(r.bytes().pan | r.bytes().tilt), 0);

    r.jog.tabChanged(1, TabJog);
    QCOMPARE(r.jog.axisCaption(), QStringLiteral("Jog Pan And Tilt"));
    const QStringList captions{QStringLiteral("Jog Pan Only"), QStringLiteral("Jog Tilt Only"),
                               QStringLiteral("Jog Pan And Tilt")};
    // Three right presses go once round and end at both axes again, so the next press below gives
    // pan only.
    for (const QString& c : captions) {
      r.jog.padPress(60, 60, true, false);
      QCOMPARE(r.jog.axisCaption(), c);
    }
    r.jog.padPress(60, 60, true, false);  // pan only
    r.jog.padPress(100, 10, false, true);
    QVERIFY(r.bytes().pan != 0);
    QCOMPARE(int(r.bytes().tilt), 0);
    r.jog.padPress(60, 60, true, false);  // tilt only: right of centre leaves pan at 0
    // The move works out both axes again, which clears the pan byte left by the earlier press. An
    // axis outside the combination gets a plain 0, without the direction bit.
    r.jog.padMove(100, 10, true);
    QCOMPARE(int(r.bytes().pan), 0);
    // y 10 is 50 above the centre and gives speed 107 upwards: 2 * 107 + 1 = 215, which is D7.
    QCOMPARE(int(r.bytes().tilt), 0xD7);
    r.jog.padPress(60, 60, true, false);  // a right press leaves the bytes as they are
    QCOMPARE(int(r.bytes().tilt), 0xD7);
    r.jog.padRelease();
    QCOMPARE(int(r.bytes().tilt), 0);
  }

  // Leaving Jog switches the pad off and clears pan and tilt, not the lens bytes;
  // selecting it resets the axis combination.
  void tabSwitching() {
    Rig r;
    r.jog.tabChanged(1, TabJog);
    r.jog.padPress(60, 60, true, false);  // pan only
    r.jog.padPress(100, 10, false, true);
    r.jog.lensPress(Focus2Strip, 20, 10, true);
    // The arguments are the tab being left, then the tab being entered.
    r.jog.tabChanged(TabJog, 3);
    QVERIFY(!r.jog.JogEnabled());
    QCOMPARE(int(r.bytes().pan), 0);
    QVERIFY(r.bytes().focus2 != 0);
    r.jog.padPress(100, 10, false, true);
    QCOMPARE(int(r.bytes().pan), 0);
    r.jog.lensMove(Zoom1Strip, 20, 10, true);  // the strips work on any tab
    QVERIFY(r.bytes().zoom1 != 0);
    r.jog.tabChanged(3, TabJog);
    // The combination was pan only when the tab was left, so both axes being on shows the reset.
    QVERIFY(r.jog.JogEnabled() && r.jog.JogPanAxis() && r.jog.JogTiltAxis());
    QCOMPARE(r.jog.axisCaption(), QStringLiteral("Jog Pan And Tilt"));
    r.jog.tabChanged(2, 5);  // between other tabs: nothing
    QVERIFY(r.jog.JogEnabled());
  }

  void stopsEveryByte() {
    Rig r;
    r.jog.tabChanged(1, TabJog);
    // The spy is attached after the tab change, so only the presses and stops below are counted.
    QSignalSpy changed(&r.jog, &JogModel::bytesChanged);
    r.jog.padPress(100, 10, false, true);
    for (int s = Zoom1Strip; s <= Focus2Strip; ++s) r.jog.lensPress(s, 20, 10, true);
    QVERIFY(r.jog.moving());
    r.jog.stopJog();
    QVERIFY(!r.jog.moving());
    // One signal for the pad press although it sets two bytes, one for each of the four strips,
    // and one for the stop that clears them all: 1 + 4 + 1 = 6.
    QCOMPARE(changed.count(), 6);
    // With every byte already 0 nothing changes, so a repeated stop sends no signal.
    r.jog.stopJog();
    QCOMPARE(changed.count(), 6);
  }

  void lossOfThePortStops() {
    Rig r;
    r.jog.tabChanged(1, TabJog);
    r.jog.padPress(100, 10, false, true);
    r.jog.lensPress(Zoom1Strip, 20, 10, true);
    // Qt signals are public, so the test can raise the loss itself without a port. The check
    // follows with no event loop in between, so the model has to stop within the signal call.
    emit r.link.portLost(QStringLiteral("gone"));
    QVERIFY(!r.jog.moving());
  }

  // The setting is read back from the link engine, in both directions, to show that the model
  // passes it on.
  void lowSpeedGoesIntoEveryPoll() {
    Rig r;
    r.jog.setLowSpeed(true);
    QVERIFY(r.link.lowSpeedJog());
    r.jog.setLowSpeed(false);
    QVERIFY(!r.link.lowSpeedJog());
  }
};

// A core application without a display is enough, as no widget or mouse event is involved.
QTEST_GUILESS_MAIN(JogTest)
#include "tst_jog.moc"
