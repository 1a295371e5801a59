#pragma once
// The jog bytes from pointer positions, pure code. A byte is a speed in bits
// 1-7 (0-127) and a direction in bit 0. The pad's picture is 120 x 120
// pixels spanning 256 steps with the centre at pixel 60; a lens strip's is
// 39 x 120. Speed grows with the distance from the centre line, without dead
// zone or curve. Positions are in pixels from the control's top left corner.

#include <cstdint>

namespace vt {

struct PadBytes {
  std::uint8_t pan = 0, tilt = 0;
  friend bool operator==(const PadBytes&, const PadBytes&) = default;
};

enum class LensKind { Zoom, Focus };

// Within the pad's picture: 0 < Int(x) < 121 and 0 < Int(y) < 121.
bool padPositionValid(double x, double y);
// Pan: bit 0 set right of or at the centre (CW). Tilt: bit 0 set above the centre (up).
PadBytes padBytes(double x, double y);

// Within a strip's picture: 0 < Int(x) < 39 and 0 < Int(y) < 121.
bool lensPositionValid(double x, double y);
// Zoom: bit 0 set at or below the centre (towards OUT). Focus: bit 0 set above the centre.
std::uint8_t lensByte(LensKind kind, double y);

}  // namespace vt
