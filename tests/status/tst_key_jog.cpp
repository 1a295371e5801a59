// Jogging with the keys and the rule of one owner of the jog bytes: which
// byte each key gives, auto-repeat, release, focus and tab loss, and how the
// mouse, the keys and the gamepad hand the bytes on.

#include "JogRig.h"
#include "KeyJog.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;

namespace {

// On the Jog tab, the window with the input.
struct Rig : vt::test::JogRig {
  Rig() {
    jog.tabChanged(1, TabJog);
    jog.setInputActive(true);
  }
  void press(int key, Qt::KeyboardModifiers m = {}, bool repeat = false) { QVERIFY(jog.keyPress(key, m, repeat)); }
  void release(int key, Qt::KeyboardModifiers m = {}, bool repeat = false) { QVERIFY(jog.keyRelease(key, m, repeat)); }
};

JogBytes panAt(std::uint8_t b) {
  JogBytes j;
  j.pan = b;
  return j;
}

}  // namespace

class KeyJogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Each key alone, at the default half speed (64), with Shift (127), and
  // with Ctrl; the byte the pad gives for the same direction and speed.
  void keyBytes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("axis");  // JogAxis
    QTest::addColumn<int>("byte");
    const int none = 0, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << int(JogAxis::Pan) << 0x81;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << int(JogAxis::Pan) << 0x80;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << int(JogAxis::Tilt) << 0x81;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << int(JogAxis::Tilt) << 0x80;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << int(JogAxis::Pan) << 0xFF;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << int(JogAxis::Pan) << 0xFE;
    QTest::newRow("Ctrl+Right still pans") << int(Qt::Key_Right) << ctrl << int(JogAxis::Pan) << 0x81;
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << int(JogAxis::Tilt) << 0x81;
    QTest::newRow("Page Up: zoom 1 in") << int(Qt::Key_PageUp) << none << int(JogAxis::Zoom1) << 0x80;
    QTest::newRow("Page Down: zoom 1 out") << int(Qt::Key_PageDown) << none << int(JogAxis::Zoom1) << 0x81;
    QTest::newRow("Home: focus 1 near") << int(Qt::Key_Home) << none << int(JogAxis::Focus1) << 0x80;
    QTest::newRow("End: focus 1 far") << int(Qt::Key_End) << none << int(JogAxis::Focus1) << 0x81;
    QTest::newRow("Ctrl+Page Up: zoom 2 in") << int(Qt::Key_PageUp) << ctrl << int(JogAxis::Zoom2) << 0x80;
    QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << int(JogAxis::Zoom2) << 0x81;
    QTest::newRow("Ctrl+Home: focus 2 near") << int(Qt::Key_Home) << ctrl << int(JogAxis::Focus2) << 0x80;
    QTest::newRow("Ctrl+Shift+End") << int(Qt::Key_End) << (ctrl | shift) << int(JogAxis::Focus2) << 0xFF;
  }
  void keyBytes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, axis);
    QFETCH(int, byte);
    Rig r;
    r.press(key, Qt::KeyboardModifiers(modifiers));
    JogBytes expected;
    jogByteOf(expected, JogAxis(axis)) = std::uint8_t(byte);
    QVERIFY(r.bytes() == expected);
    r.release(key, Qt::KeyboardModifiers(modifiers));
    QVERIFY(r.bytes() == JogBytes{});
  }

  // The pad gives the same byte for the same speed: at x = 90, h = 64.
  void sameByteAsThePad() {
    Rig r;
    r.jog.padPress(90, 60, false, true);
    const std::uint8_t pad = r.bytes().pan;
    r.jog.padRelease();
    r.press(Qt::Key_Right);
    QCOMPARE(int(r.bytes().pan), int(pad));
  }

  void otherKeysAreNotTaken() {
    Rig r;
    QVERIFY(!r.jog.keyPress(Qt::Key_A, {}, false));
    QVERIFY(!r.jog.keyPress(Qt::Key_Right, Qt::AltModifier, false));
    QVERIFY(!r.jog.keyPress(Qt::Key_Tab, {}, false));
    QVERIFY(!r.jog.moving());
  }

  void keyJogSpeed_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("byte");
    QTest::newRow("1 %") << 1 << 0x03;  // speed 1, never 0
    QTest::newRow("25 %") << 25 << 0x41;
    QTest::newRow("100 %") << 100 << 0xFF;
  }
  void keyJogSpeed() {
    QFETCH(int, percent);
    QFETCH(int, byte);
    Rig r;
    QCOMPARE(r.jog.keyJogSpeed(), 50);
    r.jog.setKeyJogSpeed(percent);
    r.press(Qt::Key_Right);
    QCOMPARE(int(r.bytes().pan), byte);
  }

  // Repeats neither restart nor interrupt the motion, and Shift changes the speed of a held key.
  void autoRepeatAndShift() {
    Rig r;
    QSignalSpy changed(&r.jog, &JogModel::bytesChanged);
    r.press(Qt::Key_Right);
    for (int i = 0; i < 5; ++i) {
      r.release(Qt::Key_Right, {}, true);
      r.press(Qt::Key_Right, {}, true);
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(r.bytes().pan), 0x81);
    r.jog.keyModifiers(Qt::ShiftModifier);
    QCOMPARE(int(r.bytes().pan), 0xFF);
    r.jog.keyModifiers({});
    QCOMPARE(int(r.bytes().pan), 0x81);
    r.release(Qt::Key_Right);
    QCOMPARE(int(r.bytes().pan), 0);
    QCOMPARE(changed.count(), 4);
  }

  // Two keys: both axes move; on one axis the last pressed decides, and letting it go hands back to the other.
  void severalKeys() {
    Rig r;
    r.press(Qt::Key_Right);
    r.press(Qt::Key_Up);
    QCOMPARE(int(r.bytes().pan), 0x81);
    QCOMPARE(int(r.bytes().tilt), 0x81);
    r.press(Qt::Key_Left);
    QCOMPARE(int(r.bytes().pan), 0x80);
    r.release(Qt::Key_Left);
    QCOMPARE(int(r.bytes().pan), 0x81);
    r.release(Qt::Key_Up);
    r.release(Qt::Key_Right);
    QVERIFY(!r.jog.moving());
    // Ctrl let go before the key: the key still stops its camera.
    r.press(Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(r.bytes().zoom2 != 0);
    r.release(Qt::Key_PageUp);
    QVERIFY(!r.jog.moving());
  }

  void axisCombinationApplies() {
    Rig r;
    r.jog.padPress(60, 60, true, false);  // pan only
    r.press(Qt::Key_Up);
    r.press(Qt::Key_Right);
    QCOMPARE(int(r.bytes().tilt), 0);
    QCOMPARE(int(r.bytes().pan), 0x81);
  }

  // Every way the keys stop besides the release; a key still held afterwards
  // reaches the model only as repeats, which move nothing.
  void stops_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("focus lost") << 0;
    QTest::newRow("tab change") << 1;
    QTest::newRow("port failed") << 2;
    QTest::newRow("Stop") << 3;
  }
  void stops() {
    QFETCH(int, how);
    Rig r;
    r.press(Qt::Key_Right);
    r.press(Qt::Key_End);
    QVERIFY(r.jog.moving());
    switch (how) {
      case 0:
        r.jog.setInputActive(false);
        r.jog.setInputActive(true);
        break;
      case 1:
        r.jog.tabChanged(TabJog, 2);
        r.jog.tabChanged(2, TabJog);
        break;
      case 2:
        emit r.link.portLost(QStringLiteral("gone"));
        break;
      default:
        r.jog.stopJog();
    }
    QVERIFY(!r.jog.moving());
    r.press(Qt::Key_Right, {}, true);
    r.press(Qt::Key_End, {}, true);
    QVERIFY(!r.jog.moving());
    r.release(Qt::Key_Right);  // the release of a forgotten key changes nothing
    QVERIFY(!r.jog.moving());
    r.press(Qt::Key_Right);  // a new press moves again
    QCOMPARE(int(r.bytes().pan), 0x81);
  }

  // Off the Jog tab the keys are taken but move nothing.
  void onlyOnTheJogTab() {
    Rig r;
    r.jog.tabChanged(TabJog, 3);
    r.press(Qt::Key_Right);
    QVERIFY(!r.jog.moving());
  }

  // --- one owner ------------------------------------------------------------------

  // The last source that started to move owns the bytes; letting go of it
  // stops the motion, and the one it took them from must rest before it moves again.
  void lastToMoveOwns() {
    Rig r;
    r.jog.padPress(100, 60, false, true);
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Mouse));
    const std::uint8_t padPan = r.bytes().pan;
    r.press(Qt::Key_Left);
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Keys));
    QVERIFY(r.bytes() == panAt(0x80));  // the pad's tilt and pan are not mixed in
    r.jog.padMove(110, 60, true);       // the pad, still held, has lost the bytes
    QVERIFY(r.bytes() == panAt(0x80));
    r.release(Qt::Key_Left);
    QVERIFY(!r.jog.moving());
    QCOMPARE(r.jog.owner(), std::nullopt);
    r.jog.padMove(100, 60, true);  // still held, still nothing
    QVERIFY(!r.jog.moving());
    r.jog.padRelease();
    r.jog.padPress(100, 60, false, true);  // a new press
    QCOMPARE(int(r.bytes().pan), int(padPan));
  }

  void gamepadTakesAndLoses() {
    Rig r;
    r.jog.gamepadJog(panAt(0x41));
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Gamepad));
    QVERIFY(r.bytes() == panAt(0x41));
    r.press(Qt::Key_Up);
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Keys));
    r.jog.gamepadJog(panAt(0x61));  // the stick moves on but has lost the bytes
    QCOMPARE(int(r.bytes().pan), 0);
    r.release(Qt::Key_Up);
    QVERIFY(!r.jog.moving());
    r.jog.gamepadJog(panAt(0x61));
    QVERIFY(!r.jog.moving());
    r.jog.gamepadJog({});  // back at the centre
    r.jog.gamepadJog(panAt(0x21));
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Gamepad));
    // The stick takes the bytes from the mouse the same way, by moving from rest.
    r.jog.padPress(100, 60, false, true);
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Mouse));
    r.jog.gamepadJog(panAt(0x23));
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Mouse));
  }

  // The stick moves nothing off the Jog tab or without the input, and a stick
  // held meanwhile must come back to the centre first.
  void gamepadNeedsTheJogTabAndTheInput() {
    Rig r;
    r.jog.gamepadJog(panAt(0x41));
    r.jog.setInputActive(false);
    QVERIFY(!r.jog.moving());
    r.jog.gamepadJog(panAt(0x43));
    QVERIFY(!r.jog.moving());
    r.jog.setInputActive(true);
    r.jog.gamepadJog(panAt(0x43));
    QVERIFY(!r.jog.moving());
    r.jog.gamepadJog({});
    r.jog.tabChanged(TabJog, 1);
    r.jog.gamepadJog(panAt(0x41));
    QVERIFY(!r.jog.moving());
    r.jog.tabChanged(1, TabJog);
    r.jog.gamepadJog(panAt(0x41));
    QVERIFY(!r.jog.moving());
    r.jog.gamepadJog({});
    r.jog.gamepadJog(panAt(0x41));
    QVERIFY(r.jog.moving());
  }

  // The pad's centre (speed 0, bit 0 set) still goes out as 0x01 when nothing else moves.
  void restWithADirection() {
    Rig r;
    r.jog.padPress(60, 60, false, true);
    QCOMPARE(int(r.bytes().pan), 0x01);
    QCOMPARE(r.jog.owner(), std::optional(JogSource::Mouse));
    r.jog.gamepadJog(panAt(0x41));  // moving from rest takes over
    QCOMPARE(int(r.bytes().pan), 0x41);
  }
};

QTEST_GUILESS_MAIN(KeyJogTest)
#include "tst_key_jog.moc"
