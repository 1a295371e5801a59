#pragma once
// The camera-related get commands: video and power, auxiliary outputs,
// camera port baud and level, camera response timeouts, lens configuration.

#include "LinkEngine.h"

#include <array>
#include <vector>

namespace vt {

inline Payload GetVideoPowerCommand() { return {0x63, 0x80}; }
inline Payload GetAuxOutputsCommand() { return {0x66, 0x80}; }
inline Payload GetCameraPortsCommand() { return {0x60, 0x80, 0x00}; }
inline Payload GetCameraTimeoutsCommand() { return {0x65, 0x80, 0x00}; }

// The station's copy of the lens configuration; the get carries it in bytes 2-6.
struct LensSettings {
  std::uint8_t Lens1Cfg = 0, Lens2Cfg = 0;
  std::array<std::uint8_t, 2> ZoomMinSpeed{0, 0}, FocusMinSpeed{0, 0};
  friend bool operator==(const LensSettings&, const LensSettings&) = default;
};

inline Payload GetLensConfigCommand(const LensSettings& s) {
  return {0x61, 0x80, s.ZoomMinSpeed[0], s.FocusMinSpeed[0], s.Lens2Cfg, s.ZoomMinSpeed[1], s.FocusMinSpeed[1]};
}

}  // namespace vt
