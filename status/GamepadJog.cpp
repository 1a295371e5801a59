#include "GamepadJog.h"

#include "KeyJog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vt {

namespace {

constexpr int kStickTravel = 32767;

// A byte for a signed speed: positive sets the direction bit.
std::uint8_t byteFor(int speed) { return speed == 0 ? 0 : jogByte(std::abs(speed), speed > 0); }

constexpr GamepadRow kRows[] = {
    {"Left stick", "Pan and tilt"},
    {"Right stick", "Zoom (up: in) and focus (right: far) camera 1"},
    {"Shoulder held", "The right stick drives camera 2"},
    {"B / button 1", "Stop"},
    {"Y / button 2", "Fault Reset"},
    {"D-pad / buttons 3-6", "Presets 0-3 (up, right, down, left)"},
};

}  // namespace

int stickSpeed(int value) {
  const int magnitude = std::min(std::abs(value), kStickTravel);
  if (magnitude <= kStickDeadZone) return 0;
  const double t = double(magnitude - kStickDeadZone) / double(kStickTravel - kStickDeadZone);
  const int speed = int(std::lround(t * t * kFullJogSpeed));
  return value < 0 ? -speed : speed;
}

JogBytes gamepadBytes(const GamepadState& s) {
  JogBytes b;
  b.pan = byteFor(stickSpeed(s.axes[LeftX]));                      // right: CW
  b.tilt = byteFor(-stickSpeed(s.axes[LeftY]));                    // up: up
  const std::uint8_t zoom = byteFor(stickSpeed(s.axes[RightY]));   // down: out
  const std::uint8_t focus = byteFor(stickSpeed(s.axes[RightX]));  // right: far
  (s.camera2 ? b.zoom2 : b.zoom1) = zoom;
  (s.camera2 ? b.focus2 : b.focus1) = focus;
  return b;
}

JogBytes remoteJogBytes(const std::array<double, 6>& axes) {
  // Each axis as a stick deflection; the direction bit means clockwise, up,
  // out and far, so zoom in is the stick pulled down's opposite.
  const auto speed = [&axes](int i) {
    return stickSpeed(int(std::lround(std::clamp(axes[std::size_t(i)], -1.0, 1.0) * kStickTravel)));
  };
  JogBytes b;
  b.pan = byteFor(speed(0));
  b.tilt = byteFor(speed(1));
  b.zoom1 = byteFor(-speed(2));
  b.focus1 = byteFor(speed(3));
  b.zoom2 = byteFor(-speed(4));
  b.focus2 = byteFor(speed(5));
  return b;
}

std::span<const GamepadRow> gamepadTable() { return kRows; }

}  // namespace vt
