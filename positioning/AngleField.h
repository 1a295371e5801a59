#pragma once
// Angles in the payloads of the move, offset and preset commands: signed
// 16-bit, tenths of a degree, low byte first.

#include "Bytes.h"
#include "LinkEngine.h"

namespace vt {

// An absolute move's field value that keeps the axis where it is (bytes 0F 27).
inline constexpr int kHoldAxis = 9999;

// The largest and smallest entries the field can carry; an entry beyond them
// is clamped to them so the bytes on the wire say what the display says.
inline constexpr double kFieldMin = -3276.8;
inline constexpr double kFieldMax = 3276.7;

inline void appendField(Payload& p, int field) {
  p.push_back(lowByte(field));
  p.push_back(highByte(field));
}

inline void appendAngle(Payload& p, double degrees) { appendField(p, encodeAngle(degrees)); }

}  // namespace vt
