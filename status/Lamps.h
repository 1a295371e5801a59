#pragma once
// The status panel's lamps as the three status bytes set them. A direction
// lamp is red at a hard limit, else yellow at a soft limit, else green while
// the platform moves that way, else light grey; each fault lamp is red, the
// destination lamp yellow, the executing lamp green and the override lamp red
// when their bit is set. A lamp that is off is light grey, so that a lit lamp
// differs from an unlit one in colour and not only in brightness. Pure code.

#include <QString>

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

enum class LampColour { LightGrey, Green, Yellow, Red };

using LampColours = std::array<LampColour, kLampCount>;

// The colours every lamp has before the first reply.
LampColours offLamps();

LampColours lampColours(std::uint8_t panStatus, std::uint8_t tiltStatus, std::uint8_t unitStatus);

// A limit or a fault is shown: a direction lamp red or yellow, or a fault lamp red.
bool isStopCondition(const LampColours& lamps);

// One line naming every lit fault lamp ("Fault: Pan Timeout, Tilt Res Fault"), empty when none is lit.
QString litFaultText(const LampColours& lamps);

// The lamp's control name ("CWLed").
const char* lampName(Lamp lamp);

}  // namespace vt
