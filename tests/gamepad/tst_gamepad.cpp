// The gamepad: the stick-to-byte curve as a table, then SDL's virtual pad
// driving the station against the simulated unit in virtual time: a pad
// plugged in while the station runs is taken, its stick jogs, its buttons
// stop, reset and recall presets, and pulling it stops the motion at once.

#include "FrameWatch.h"
#include "GamepadJog.h"
#include "GamepadReader.h"
#include "JogModel.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "StatusModel.h"
#include "TestSupport.h"

#include <SDL.h>

#include <QTest>

using namespace vt;
using vt::test::onWritten;

namespace {

// SDL's virtual game controller, plugged in for the life of the object.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    index = SDL_JoystickAttachVirtual(type, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  void axis(int a, int value) { SDL_JoystickSetVirtualAxis(joystick, a, Sint16(value)); }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  void unplug() {
    if (joystick) SDL_JoystickClose(std::exchange(joystick, nullptr));
    if (index >= 0) SDL_JoystickDetachVirtual(std::exchange(index, -1));
  }
};

// A station with its gamepad reader, online on the Jog tab, the window with the input.
struct Online : vt::test::SimStation {
  Online() : SimStation(withGamepad()) {
    station->load();
    station->session().start();
    QVERIFY(clock.runUntil([this] { return station->tabsEnabled(); }, 20000));
    station->jog().setInputActive(true);
  }
  static StationOptions withGamepad() {
    StationOptions o;
    o.gamepad = true;
    return o;
  }
  GamepadReader& reader() { return *station->gamepad(); }
};

// The commands (not polls) written, by opcode, and the flags of the last poll.
struct Written {
  std::vector<int> opcodes;
  std::uint8_t pollFlags = 0;
  Written(LinkEngine& link, QObject* context) {
    onWritten(link, context, [this, &link](std::uint8_t op, bool poll) {
      if (poll)
        pollFlags |= link.TxBuf()[1];
      else
        opcodes.push_back(op);
    });
  }
};

}  // namespace

class GamepadTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void stickSpeed_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("speed");
    QTest::newRow("centre") << 0 << 0;
    QTest::newRow("edge of the dead zone") << kStickDeadZone << 0;
    QTest::newRow("edge, other way") << -kStickDeadZone << 0;
    QTest::newRow("just beyond: fine") << kStickDeadZone + 2000 << 1;
    QTest::newRow("half way beyond: a quarter") << kStickDeadZone + (32767 - kStickDeadZone) / 2 << 32;
    QTest::newRow("half way, other way") << -(kStickDeadZone + (32767 - kStickDeadZone) / 2) << -32;
    QTest::newRow("full") << 32767 << 127;
    QTest::newRow("full, other way") << -32768 << -127;
  }
  void stickSpeed() {
    QFETCH(int, value);
    QFETCH(int, speed);
    QCOMPARE(vt::stickSpeed(value), speed);
  }

  // Each stick axis to its byte, both directions, and the shoulder for camera 2.
  void stickBytes_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("camera2");
    QTest::addColumn<int>("jogAxis");  // JogAxis
    QTest::addColumn<int>("byte");
    QTest::newRow("left stick right: CW") << int(LeftX) << 32767 << false << int(JogAxis::Pan) << 0xFF;
    QTest::newRow("left stick left: CCW") << int(LeftX) << -32768 << false << int(JogAxis::Pan) << 0xFE;
    QTest::newRow("left stick up: up") << int(LeftY) << -32768 << false << int(JogAxis::Tilt) << 0xFF;
    QTest::newRow("left stick down: down") << int(LeftY) << 32767 << false << int(JogAxis::Tilt) << 0xFE;
    QTest::newRow("right stick up: zoom in") << int(RightY) << -32768 << false << int(JogAxis::Zoom1) << 0xFE;
    QTest::newRow("right stick down: zoom out") << int(RightY) << 32767 << false << int(JogAxis::Zoom1) << 0xFF;
    QTest::newRow("right stick right: far") << int(RightX) << 32767 << false << int(JogAxis::Focus1) << 0xFF;
    QTest::newRow("right stick left: near") << int(RightX) << -32768 << false << int(JogAxis::Focus1) << 0xFE;
    QTest::newRow("shoulder: zoom 2") << int(RightY) << 32767 << true << int(JogAxis::Zoom2) << 0xFF;
    QTest::newRow("shoulder: focus 2") << int(RightX) << -32768 << true << int(JogAxis::Focus2) << 0xFE;
    QTest::newRow("in the dead zone") << int(LeftX) << 3000 << false << int(JogAxis::Pan) << 0x00;
  }
  void stickBytes() {
    QFETCH(int, axis);
    QFETCH(int, value);
    QFETCH(bool, camera2);
    QFETCH(int, jogAxis);
    QFETCH(int, byte);
    GamepadState s;
    s.axes[std::size_t(axis)] = value;
    s.camera2 = camera2;
    JogBytes expected;
    jogByteOf(expected, JogAxis(jogAxis)) = std::uint8_t(byte);
    QVERIFY(gamepadBytes(s) == expected);
  }

  // Plugged in while the station runs: taken; its stick pans the platform; pulled: the motion stops at once.
  void plugJogUnplug() {
    Online r;
    QVERIFY(r.reader().available());
    QVERIFY(!r.reader().connected());
    VirtualPad pad;
    QVERIFY(pad.joystick);
    QVERIFY(r.clock.runUntil([&] { return r.reader().connected(); }, GamepadReader::kIdleIntervalMs + 10));
    const float start = r.station->status().PanPos();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    QCOMPARE(int(r.station->link().jog().pan), 0xFF);
    QCOMPARE(r.station->jog().owner(), std::optional(JogSource::Gamepad));
    r.clock.advanceMs(2000);
    QVERIFY(r.station->status().PanPos() > start + 5);

    pad.unplug();
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    QVERIFY(!r.reader().connected());
    QVERIFY(!r.station->jog().moving());
    r.clock.advanceMs(200);
    QCOMPARE(int(r.station->simUnit().state().platform.jog[0]), 0);
  }

  // The shoulder moves the right stick to camera 2; the dead zone keeps a resting stick still.
  void shoulderAndDeadZone() {
    Online r;
    VirtualPad pad;
    QVERIFY(r.clock.runUntil([&] { return r.reader().connected(); }, GamepadReader::kIdleIntervalMs + 10));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    const JogBytes& j = r.station->link().jog();
    QCOMPARE(int(j.pan), 0);
    QCOMPARE(int(j.zoom1), 0);
    QCOMPARE(int(j.zoom2), 0xFF);
  }

  // B stops (and ends the jog), Y resets faults, the d-pad recalls presets 0-3.
  void buttons() {
    Online r;
    VirtualPad pad;
    QVERIFY(r.clock.runUntil([&] { return r.reader().connected(); }, GamepadReader::kIdleIntervalMs + 10));
    r.clock.advanceMs(300);
    Written w(r.station->link(), this);
    const auto click = [&](int b) {
      pad.button(b, true);
      r.clock.advanceMs(GamepadReader::kIntervalMs);
      pad.button(b, false);
      r.clock.advanceMs(250);
    };
    for (int b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                  SDL_CONTROLLER_BUTTON_DPAD_LEFT})
      click(b);
    QCOMPARE(std::count(w.opcodes.begin(), w.opcodes.end(), 0x32), 4);
    click(SDL_CONTROLLER_BUTTON_Y);
    QVERIFY(w.pollFlags & 0x01);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    QVERIFY(r.station->jog().moving());
    click(SDL_CONTROLLER_BUTTON_B);
    QVERIFY(w.pollFlags & 0x02);
    QVERIFY(!r.station->jog().moving());  // and the stick, still up, must come back first
    r.clock.advanceMs(500);
    QVERIFY(!r.station->jog().moving());
  }

  // Without the input the stick moves nothing and the buttons do nothing but Stop.
  void onlyWithTheInput() {
    Online r;
    VirtualPad pad;
    QVERIFY(r.clock.runUntil([&] { return r.reader().connected(); }, GamepadReader::kIdleIntervalMs + 10));
    r.station->jog().setInputActive(false);
    Written w(r.station->link(), this);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    r.clock.advanceMs(300);
    QVERIFY(!r.station->jog().moving());
    QCOMPARE(std::count(w.opcodes.begin(), w.opcodes.end(), 0x32), 0);
    r.station->jog().setInputActive(true);  // the stick still deflected: nothing until it rests
    r.clock.advanceMs(300);
    QVERIFY(!r.station->jog().moving());
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    QVERIFY(r.station->jog().moving());
  }

  // A joystick without a controller mapping is read by its numbers.
  void plainJoystick() {
    Online r;
    VirtualPad stick(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    QVERIFY(r.clock.runUntil([&] { return r.reader().connected(); }, GamepadReader::kIdleIntervalMs + 10));
    stick.axis(1, -32768);  // forward: up
    r.clock.advanceMs(GamepadReader::kIntervalMs);
    QCOMPARE(int(r.station->link().jog().tilt), 0xFF);
    Written w(r.station->link(), this);
    stick.button(0, true);  // Stop
    r.clock.advanceMs(250);
    QVERIFY(w.pollFlags & 0x02);
    QVERIFY(!r.station->jog().moving());
  }
};

QTEST_GUILESS_MAIN(GamepadTest)
#include "tst_gamepad.moc"
