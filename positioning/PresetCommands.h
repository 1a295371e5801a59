#pragma once
// The preset commands: read, store coordinates, store the current position
// and lens, store the lens only, clear all.

#include "AngleField.h"

namespace vt {

inline Payload ReadPresetCommand(int n) { return {0x40, static_cast<std::uint8_t>(n)}; }

// 41 n pan tilt.
inline Payload StoreCoordinatesCommand(int n, double pan, double tilt) {
  Payload p{0x41, static_cast<std::uint8_t>(n)};
  appendAngle(p, pan);
  appendAngle(p, tilt);
  return p;
}

inline Payload StoreCurrentPositionCommand(int n) { return {0x42, static_cast<std::uint8_t>(n)}; }
inline Payload AddZoomFocusCommand(int n) { return {0x43, static_cast<std::uint8_t>(n)}; }
inline Payload ClearPresetsCommand() { return {0x94}; }

}  // namespace vt
