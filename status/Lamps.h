#pragma once
// The status panel's lamps as the three status bytes set them. A direction
// lamp is red at a hard limit, else yellow at a soft limit, else green while
// the platform moves that way, else light grey; each fault lamp is red or
// dark red, the destination lamp yellow or olive, the executing lamp green or
// dark green, the override lamp red or dark red. Pure code.

#include <array>
#include <cstdint>

namespace vt {

enum class Lamp {
  CWLed,
  CCWLed,
  UpLed,
  DownLed,
  PTOLed,
  PDELed,
  PRFLed,
  TTOLed,
  TDELed,
  TRFLed,
  DesLed,
  ExecLed,
  SLOverLed,
};
inline constexpr int kLampCount = 13;

enum class LampColour { LightGrey, Green, Yellow, Red, DarkRed, Olive, DarkGreen };

using LampColours = std::array<LampColour, kLampCount>;

// The colours every lamp has before the first reply.
LampColours offLamps();

LampColours lampColours(std::uint8_t panStatus, std::uint8_t tiltStatus, std::uint8_t unitStatus);

// A limit or a fault is shown: a direction lamp red or yellow, or a fault lamp red.
bool isStopCondition(const LampColours& lamps);

// The lamp's control name ("CWLed").
const char* lampName(Lamp lamp);

}  // namespace vt
