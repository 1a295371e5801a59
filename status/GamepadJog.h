#pragma once
// Jogging with a gamepad or joystick, pure code: the left stick pans and
// tilts, the right stick zooms (up: in) and focuses (right: far) camera 1, or
// camera 2 while a shoulder button is held. Each stick axis has a dead zone
// around the centre and a square curve beyond it, so that small deflections
// give fine control; full deflection is full speed (127).

#include "LinkEngine.h"

#include <array>
#include <cstdint>
#include <span>

namespace vt {

// Stick axes as the device reports them, -32768 ... 32767; y grows downwards.
enum StickAxis { LeftX, LeftY, RightX, RightY, StickAxisCount };

struct GamepadState {
  std::array<int, StickAxisCount> axes{};
  bool camera2 = false;  // a shoulder button held
  friend bool operator==(const GamepadState&, const GamepadState&) = default;
};

enum class GamepadButton { Stop, FaultReset, Preset0, Preset1, Preset2, Preset3 };

inline constexpr int kStickDeadZone = 4000;  // about 12 % of the travel

// The signed speed (-127 ... 127) of one axis value.
int stickSpeed(int value);
// The jog bytes the sticks ask for; all 0 at rest.
JogBytes gamepadBytes(const GamepadState& s);

// The jog bytes of a remote client's axes, each -1 ... 1 (pan + clockwise,
// tilt + up, zoom + in, focus + far), on the sticks' curve and dead zone.
JogBytes remoteJogBytes(const std::array<double, 6>& axes);

// What each control of a gamepad does, for the "Keyboard" window.
struct GamepadRow {
  const char* control;
  const char* action;
};
std::span<const GamepadRow> gamepadTable();

}  // namespace vt
