/*
 * Turns pointer positions on the pad and the lens strips into jog bytes. Pixels become whole
 * steps, steps a signed distance from the centre at step 128, and that distance a speed with a
 * direction bit. The conversions do not test the position; callers ask the validity functions
 * first.
 */
#include "JogBytes.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

constexpr double kPixelsPerStep = 0.46875;  // 120 pixels / 256 steps

int whole(double x) { return int(std::floor(x)); }
int steps(double pixels) { return whole(pixels / kPixelsPerStep); }
// Pixel 120 is step 256, 128 from the centre; limited to 127, it still fits a byte: 127 * 2 + 1 =
// 255.
int limited(int v) { return std::clamp(v, -127, 127); }

std::uint8_t byteOf(int v, bool directionBit) {
  return static_cast<std::uint8_t>(std::abs(v) * 2 + (directionBit ? 1 : 0));
}

bool inside(double x, double y, int width) {
  // Far-off coordinates are outside without being converted to int.
  if (!(x > -1 && x < 1000 && y > -1 && y < 1000)) return false;
  const int ix = whole(x), iy = whole(y);
  return ix > 0 && ix < width && iy > 0 && iy < 121;
}

int verticalSteps(double y) { return limited(128 - steps(y)); }

}  // namespace

bool padPositionValid(double x, double y) { return inside(x, y, 121); }

PadBytes padBytes(double x, double y) {
  const int h = limited(steps(x) - 128);
  const int v = verticalSteps(y);
  return {byteOf(h, h >= 0), byteOf(v, v > 0)};
}

bool lensPositionValid(double x, double y) { return inside(x, y, 39); }

std::uint8_t lensByte(LensKind kind, double y) {
  const int v = verticalSteps(y);
  return byteOf(v, kind == LensKind::Zoom ? v <= 0 : v > 0);
}

}  // namespace vt
