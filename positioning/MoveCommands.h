#pragma once
// The move commands: to a preset, to coordinates, by a delta, to the physical
// centre and home. The unit answers each with a position/status reply.

#include "AngleField.h"

namespace vt {

// 33 pan tilt; a held axis carries 9999 instead of its entry.
inline Payload MoveAbsoluteCommand(double pan, double tilt, bool holdPan, bool holdTilt) {
  Payload p{0x33};
  appendField(p, holdPan ? kHoldAxis : encodeAngle(pan));
  appendField(p, holdTilt ? kHoldAxis : encodeAngle(tilt));
  return p;
}

// 34 pan tilt: offsets from the current position.
inline Payload MoveDeltaCommand(double pan, double tilt) {
  Payload p{0x34};
  appendAngle(p, pan);
  appendAngle(p, tilt);
  return p;
}

inline Payload MoveToCenterCommand() { return {0x35}; }
inline Payload MoveHomeCommand() { return {0x36}; }
inline Payload MoveToPresetCommand(int n) { return {0x32, static_cast<std::uint8_t>(n)}; }

}  // namespace vt
