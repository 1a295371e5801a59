// The pure pieces of positioning: move and preset payloads, the one
// digit-spinner rule over the six entry displays, the preset record and row.

#include "DigitSpinner.h"
#include "LinkFixtures.h"
#include "MoveCommands.h"
#include "PresetCommands.h"
#include "PresetRow.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::hex;
using vt::test::hexText;

// QTest keeps column values by meta-type, and this lets the display column of spinBounds_data hold
// a SpinDisplay.
Q_DECLARE_METATYPE(vt::SpinDisplay)

namespace {

// Soft limits pan -170..170, tilt -30..90, as a unit at the factory reports them.
LimitValues limits(bool contRotation) { return LimitValues{-170.0f, 170.0f, -30.0f, 90.0f, contRotation}; }

// Bytes after the text stay zero and the buffer does not carry a length, so callers pass one to
// the decoder themselves: the payload size plus two.
RxBuffer reply(const QString& text) {
  RxBuffer rx{};
  const auto bytes = hex(text);
  std::copy(bytes.begin(), bytes.end(), rx.begin());
  return rx;
}

}  // namespace

class PositioningCodecsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Angles travel as signed 16-bit tenths of a degree, low byte first, with ties rounded to the
  // even tenth. So -12.34 becomes -123, sent as 85 FF; 12.25 becomes 122 (7A) and 12.75 becomes
  // 128 (80).
  void commandPayloads_data() {
    QTest::addColumn<Payload>("payload");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("absolute") << MoveAbsoluteCommand(-12.34, 12.25, false, false) << "33 85 FF 7A 00";
    QTest::newRow("absolute holding pan") << MoveAbsoluteCommand(45.0, 12.75, true, false) << "33 0F 27 80 00";
    QTest::newRow("absolute holding tilt") << MoveAbsoluteCommand(45.0, 12.75, false, true) << "33 C2 01 0F 27";
    // A held axis is sent as 9999 (0F 27), and 999.9 degrees scales to that same number, so the
    // two cannot be told apart on the wire.
    QTest::newRow("absolute 999.9 reads as a hold") << MoveAbsoluteCommand(999.9, 0, false, false) << "33 0F 27 00 00";
    // 40000 tenths would wrap in 16 bits; the value stops at 32767 (FF 7F) or -32768 (00 80)
    // instead.
    QTest::newRow("absolute clamped to the field")
        << MoveAbsoluteCommand(4000.0, -4000.0, false, false) << "33 FF 7F 00 80";
    QTest::newRow("delta, halfway to even") << MoveDeltaCommand(-0.05, 0.15) << "34 00 00 02 00";
    QTest::newRow("centre") << MoveToCenterCommand() << "35";
    QTest::newRow("home") << MoveHomeCommand() << "36";
    QTest::newRow("to preset 7") << MoveToPresetCommand(7) << "32 07";
    QTest::newRow("read preset 31") << ReadPresetCommand(31) << "40 1F";
    QTest::newRow("store coordinates") << StoreCoordinatesCommand(5, -12.3, 3.2) << "41 05 85 FF 20 00";
    QTest::newRow("store current") << StoreCurrentPositionCommand(2) << "42 02";
    QTest::newRow("add zoom/focus") << AddZoomFocusCommand(3) << "43 03";
    QTest::newRow("clear all") << ClearPresetsCommand() << "94";
  }
  void commandPayloads() {
    QFETCH(Payload, payload);
    QFETCH(QString, bytes);
    QCOMPARE(hexText(payload), bytes);
  }

  // The bounds of all six displays in one table, with and without continuous rotation.
  void spinBounds_data() {
    QTest::addColumn<SpinDisplay>("display");
    QTest::addColumn<bool>("contRotation");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::newRow("PanDesLED") << SpinDisplay::PanDes << false << -170.0f << 170.0f;
    // These ends are the 16-bit field's own, -32768 and 32767 tenths. Continuous rotation lifts
    // the limits for this display alone; the other five keep theirs.
    QTest::newRow("PanDesLED, continuous: the field only") << SpinDisplay::PanDes << true << -3276.8f << 3276.7f;
    QTest::newRow("TiltDesLED") << SpinDisplay::TiltDes << false << -30.0f << 90.0f;
    QTest::newRow("TiltDesLED, continuous") << SpinDisplay::TiltDes << true << -30.0f << 90.0f;
    QTest::newRow("PanCorLED") << SpinDisplay::PanCor << false << -180.0f << 180.0f;
    QTest::newRow("PanCorLED, continuous") << SpinDisplay::PanCor << true << -180.0f << 180.0f;
    QTest::newRow("TiltCorLED") << SpinDisplay::TiltCor << false << -90.0f << 90.0f;
    QTest::newRow("TiltCorLED, continuous") << SpinDisplay::TiltCor << true << -90.0f << 90.0f;
    QTest::newRow("PanPreLED") << SpinDisplay::PanPre << false << -170.0f << 170.0f;
    QTest::newRow("PanPreLED, continuous: still the pan limits") << SpinDisplay::PanPre << true << -170.0f << 170.0f;
    QTest::newRow("TiltPreLED") << SpinDisplay::TiltPre << false << -30.0f << 90.0f;
    QTest::newRow("TiltPreLED, continuous") << SpinDisplay::TiltPre << true << -30.0f << 90.0f;
  }
  void spinBounds() {
    QFETCH(SpinDisplay, display);
    QFETCH(bool, contRotation);
    QFETCH(float, lower);
    QFETCH(float, upper);
    // The qualifier is needed because the test slot of the same name hides the free function.
    const SpinBounds b = vt::spinBounds(display, limits(contRotation));
    QCOMPARE(b.lower, lower);
    QCOMPARE(b.upper, upper);
    // Spun far beyond either end, the display stops exactly at the bound.
    double v = 0;
    // Digit 4 steps by 100, so 40 steps pass even 3276.7, and the 80 steps down cover the whole
    // 6553.5 to the lower end.
    for (int i = 0; i < 40; ++i) v = spinDigit(v, 4, true, b);
    QCOMPARE(v, double(upper));
    for (int i = 0; i < 80; ++i) v = spinDigit(v, 4, false, b);
    QCOMPARE(v, double(lower));
  }

  // Digit n steps by 10 to the power n - 2, from 0.01 at digit 0 to 100 at digit 4; a digit
  // outside that range leaves the value alone.
  void spinRule_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digit");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("expected");
    // Bounds -100 .. 50.
    QTest::newRow("hundredths up") << 1.0 << 0 << true << 1.01;
    QTest::newRow("tenths down") << 1.0 << 1 << false << 0.9;
    QTest::newRow("units up") << 1.0 << 2 << true << 2.0;
    QTest::newRow("tens down") << 1.0 << 3 << false << -9.0;
    QTest::newRow("hundreds down to the bound") << -60.0 << 4 << false << -100.0;
    QTest::newRow("up past the upper bound") << 45.0 << 3 << true << 50.0;
    QTest::newRow("up onto the bound") << 40.0 << 3 << true << 50.0;
    // Only the bound in the step's direction is checked.
    QTest::newRow("up from below the lower bound") << -150.0 << 0 << true << -149.99;
    QTest::newRow("down from above the upper bound") << 80.0 << 2 << false << 79.0;
    QTest::newRow("no such spinner") << 1.0 << 5 << true << 1.0;
  }
  void spinRule() {
    QFETCH(double, value);
    QFETCH(int, digit);
    QFETCH(bool, up);
    QFETCH(double, expected);
    QCOMPARE(spinDigit(value, digit, up, SpinBounds{-100.0f, 50.0f}), expected);
  }

  void spinStepsStayOnTheHundredths() {
    // 125 steps of 0.01 show 1.25 and go out as 12 tenths, the even one.
    double v = 0;
    for (int i = 0; i < 125; ++i) v = spinDigit(v, 0, true, SpinBounds{-10.0f, 10.0f});
    QCOMPARE(v, 1.25);
    // This is the sharper check: QCOMPARE forgives a tiny drift in a double, but a sum even
    // slightly above 1.25 would round to 13 tenths and send 0D.
    QCOMPARE(hexText(MoveDeltaCommand(v, 0)), QStringLiteral("34 0C 00 00 00"));
  }

  void boundsAreComparedInSinglePrecision() {
    // A limit of 12.3 degrees is stored as the float nearest to it, a hair above
    // 12.3: an entry of 12.3 is within it and stays as it is.
    const SpinBounds b{-100.0f, 12.3f};
    // The step lands on 12.3 and is kept. The next one would reach 12.31, past the bound, so it
    // returns the bound widened to double, about 12.3000002, which QCOMPARE does tell apart from
    // 12.3.
    QCOMPARE(spinDigit(12.29, 0, true, b), 12.3);
    QCOMPARE(spinDigit(12.3, 0, true, b), double(12.3f));
  }

  void angleEntrySpinsEachAxisWithinItsOwnBounds() {
    AngleEntry e(SpinDisplay::PanDes, SpinDisplay::TiltDes);
    e.set(169.0, 89.5);
    QVERIFY(e.spin(0, 2, true, limits(false)));
    QCOMPARE(e.value(0), 170.0);
    QVERIFY(!e.spin(0, 2, true, limits(false)));  // at the bound: nothing changes
    QVERIFY(e.spin(0, 2, true, limits(true)));    // continuous: beyond the pan limit
    QCOMPARE(e.value(0), 171.0);
    // The result says whether the value changed, not whether the full step fitted: 89.5 + 10 is
    // cut to 90 and still counts as a change.
    QVERIFY(e.spin(1, 3, true, limits(true)));
    QCOMPARE(e.value(1), 90.0);
  }

  // The record holds hundredths, ten times the tenths in the reply: 85 FF is -123, hence -1230.
  // The -0.50 row guards the sign, which whole degrees of zero would lose, and the field ends need
  // more than 16 bits once scaled.
  void presetRow_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::newRow("preset 5") << "40 05 85 FF 20 00 00 FF 11 03"
                              << "   5   -12.30     3.20     0   255    17     3" << -1230 << 320;
    QTest::newRow("below one degree") << "41 1F FB FF 01 00 01 02 03 04"
                                      << "  31    -0.50     0.10     1     2     3     4" << -50 << 10;
    QTest::newRow("field ends") << "42 00 00 80 FF 7F FF FF FF FF"
                                << "   0 -3276.80  3276.70   255   255   255   255" << -327680 << 327670;
  }
  void presetRow() {
    QFETCH(QString, reply);
    QFETCH(QString, row);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    // The leading colons reach the helper past the fetched string of the same name; 12 is the ten
    // payload bytes plus two.
    const auto record = decodePresetReply(::reply(reply), 12);
    QVERIFY(record);
    QCOMPARE(record->pan, pan);
    QCOMPARE(record->tilt, tilt);
    QCOMPARE(formatPresetRow(*record), row);
    // Columns are fixed at 4, 9, 9 and four times 6 characters, so the list lines up even at
    // -3276.80.
    QCOMPARE(row.size(), 46);
  }

  // The four lens bytes are missing. The buffer's zeros must not pass for them, so the length
  // decides and no record comes back.
  void shortPresetReplyHasNoRecord() { QVERIFY(!decodePresetReply(reply(QStringLiteral("40 05 85 FF 20 00")), 8)); }
};

// No display is needed, as the tests run under a QCoreApplication. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PositioningCodecsTest)
#include "tst_positioning_codecs.moc"
