/*
 * Turns the three status bytes into one colour per lamp by walking two constant tables that say
 * which byte and bit drive each lamp. The result is an array indexed by the Lamp enumerator, and
 * the stop test and the fault text work on that array alone, not on the raw bytes. Nothing is kept
 * between calls, so equal bytes give equal colours.
 */
#include "Lamps.h"

#include "Bytes.h"

#include <QStringList>

namespace vt {

namespace {

// hardBit and softBit are looked up in the byte axisByte selects, but movingBit is looked up in
// the unit status.
struct DirectionBits {
  Lamp lamp;
  int axisByte;  // 0 PanStatus, 1 TiltStatus
  int hardBit, softBit, movingBit;
};
constexpr DirectionBits kDirections[] = {
    {Lamp::CWLed, 0, 5, 7, 3},
    {Lamp::CCWLed, 0, 4, 6, 2},
    {Lamp::UpLed, 1, 5, 7, 1},
    {Lamp::DownLed, 1, 4, 6, 0},
};

struct TwoColourBits {
  Lamp lamp;
  int statusByte;  // 0 PanStatus, 1 TiltStatus, 2 UnitStatus
  int bit;
  LampColour set, clear;
};
constexpr TwoColourBits kTwoColour[] = {
    {Lamp::PTOLed, 0, 3, LampColour::Red, LampColour::LightGrey},
    {Lamp::PDELed, 0, 2, LampColour::Red, LampColour::LightGrey},
    {Lamp::PRFLed, 0, 0, LampColour::Red, LampColour::LightGrey},
    {Lamp::TTOLed, 1, 3, LampColour::Red, LampColour::LightGrey},
    {Lamp::TDELed, 1, 2, LampColour::Red, LampColour::LightGrey},
    {Lamp::TRFLed, 1, 0, LampColour::Red, LampColour::LightGrey},
    {Lamp::DesLed, 2, 5, LampColour::Yellow, LampColour::LightGrey},
    {Lamp::ExecLed, 2, 6, LampColour::Green, LampColour::LightGrey},
    {Lamp::SLOverLed, 2, 4, LampColour::Red, LampColour::LightGrey},
};

constexpr std::size_t at(Lamp l) { return std::size_t(l); }

// Relies on the fault lamps standing together in the enum, PTOLed to TRFLed, indices 4 to 9.
// SLOverLed also turns red but lies outside at 12, so an override is neither a stop condition nor
// part of the fault text.
bool isFaultLamp(Lamp l) { return l >= Lamp::PTOLed && l <= Lamp::TRFLed; }

}  // namespace

LampColours offLamps() { return lampColours(0, 0, 0); }

LampColours lampColours(std::uint8_t panStatus, std::uint8_t tiltStatus, std::uint8_t unitStatus) {
  const std::uint8_t bytes[3] = {panStatus, tiltStatus, unitStatus};
  LampColours out{};
  for (const DirectionBits& d : kDirections) {
    const std::uint8_t axis = bytes[d.axisByte];
    // The first match wins, so a limit hides motion: pan status 0xA0 has bits 7 and 5 set and
    // makes CWLed red, even with unit status 0x08, which alone would make it green.
    LampColour c = LampColour::LightGrey;
    if (BitIsSet(axis, d.hardBit))
      c = LampColour::Red;
    else if (BitIsSet(axis, d.softBit))
      c = LampColour::Yellow;
    else if (BitIsSet(unitStatus, d.movingBit))
      c = LampColour::Green;
    out[at(d.lamp)] = c;
  }
  for (const TwoColourBits& t : kTwoColour) out[at(t.lamp)] = BitIsSet(bytes[t.statusByte], t.bit) ? t.set : t.clear;
  return out;
}

bool isStopCondition(const LampColours& lamps) {
  for (const DirectionBits& d : kDirections) {
    const LampColour c = lamps[at(d.lamp)];
    if (c == LampColour::Red || c == LampColour::Yellow) return true;
  }
  for (int i = 0; i < kLampCount; ++i)
    if (isFaultLamp(Lamp(i)) && lamps[std::size_t(i)] == LampColour::Red) return true;
  return false;
}

QString litFaultText(const LampColours& lamps) {
  // Indexed by Lamp, so a change to the enum's order must be repeated here. Entries are non-null
  // exactly where isFaultLamp() is true.
  static constexpr const char* kMeanings[kLampCount] = {
      nullptr,          nullptr,           nullptr,          nullptr, "Pan Timeout", "Pan Dir Fault", "Pan Res Fault",
      "Tilt Timeout",   "Tilt Dir Fault",  "Tilt Res Fault", nullptr, nullptr,       nullptr};
  QStringList lit;
  for (int i = 0; i < kLampCount; ++i)
    if (isFaultLamp(Lamp(i)) && lamps[std::size_t(i)] == LampColour::Red) lit << QLatin1String(kMeanings[i]);
  return lit.isEmpty() ? QString() : QStringLiteral("Fault: ") + lit.join(QStringLiteral(", "));
}

const char* lampName(Lamp lamp) {
  static constexpr const char* kNames[kLampCount] = {"CWLed",  "CCWLed",  "UpLed",    "DownLed", "PTOLed",
                                                     "PDELed", "PRFLed",  "TTOLed",   "TDELed",  "TRFLed",
                                                     "DesLed", "ExecLed", "SLOverLed"};
  return kNames[at(lamp)];
}

}  // namespace vt
