// Motion profile, unit identity and housekeeping, and the factory settings.
// In this unit the resolvers count tenths of a degree.

#include "Handlers.h"

namespace vt::sim {

namespace {

constexpr qint64 kHomingUs = 3'000'000;
constexpr qint64 kEncoderAlignUs = 2'500'000;
constexpr std::uint8_t kMaxAddress = 99;

std::span<std::uint8_t> one(std::uint8_t& reg) { return {&reg, 1}; }

Reply motionProfile(SimState& s, const Command& c) { return byteRegister(c, s.setup.motionProfile); }

Reply rampRates(SimState& s, const Command& c) {
  const auto& m = s.setup.motionProfile;
  return Answer{{c.opcode(), static_cast<std::uint8_t>(m[1] & 0x7F), static_cast<std::uint8_t>(m[5] & 0x7F)}};
}

Reply commTimeout(SimState& s, const Command& c) { return byteRegister(c, one(s.setup.commTimeout)); }

Reply heaterMode(SimState& s, const Command& c) { return byteRegister(c, one(s.setup.heaterMode), 0x03); }

Reply motorDirections(SimState& s, const Command& c) { return byteRegister(c, one(s.platform.directions), 0x0F); }

Reply firmware(SimState& s, const Command& c) {
  const Firmware& f = s.setup.firmware;
  return Answer{{c.opcode(), f.major, f.minor, f.day, f.month, f.yearSince2000}};
}

// A set answers from the address it was heard on, then the unit takes the new one.
Reply unitId(SimState& s, const Command& c) {
  if (!c.has(2)) return std::nullopt;
  if (!c.isGet()) {
    if (c[1] > kMaxAddress) return std::nullopt;
    s.address = c[1];
  }
  return Answer{{c.opcode(), s.address}};
}

Reply readings(std::uint8_t opcode, const std::array<std::int16_t, 2>& r, qint64 workUs = 0) {
  Answer a{{opcode}, workUs};
  putAngle(a.payload, r[Pan]);
  putAngle(a.payload, r[Tilt]);
  return a;
}

Reply centre(SimState& s, const Command& c) { return readings(c.opcode(), s.setup.centreReading); }

// The present position becomes the centre: the resolvers are realigned to it.
Reply setCentre(SimState& s, const Command& c) {
  Platform& p = s.platform;
  for (Axis a : {Pan, Tilt}) {
    s.setup.centreReading[a] = static_cast<std::int16_t>(clamp16(s.setup.centreReading[a] + p.position[a]));
    p.destination[a] -= p.position[a];
    p.position[a] = 0;
  }
  return readings(c.opcode(), s.setup.centreReading);
}

Reply homing(SimState& s, const Command& c) { return readings(c.opcode(), s.setup.indexReading, kHomingUs); }

Reply encoderAlign(SimState& s, const Command& c) {
  return readings(c.opcode(), s.setup.indexReading, kEncoderAlignUs);
}

// 0xA1 pan, 0xA2 tilt: byte 1 is 0x80 for a get, 0 for a set; minimum and maximum follow.
Reply stepRates(SimState& s, const Command& c) {
  StepRates& r = s.setup.stepRates[c.opcode() == 0xA1 ? Pan : Tilt];
  if (!c.isGet()) {
    if (!c.has(6)) return std::nullopt;
    r = StepRates{c.word(2), c.word(4)};
  }
  Answer a{{c.opcode()}};
  putWord(a.payload, r.min);
  putWord(a.payload, r.max);
  return a;
}

Reply encoderSetup(SimState& s, const Command& c) {
  Setup& st = s.setup;
  if (!c.isGet()) {
    if (!c.has(2 + 2 * st.encoderValues.size())) return std::nullopt;
    st.encoderFlags = c[1] & 0x07;
    for (std::size_t i = 0; i < st.encoderValues.size(); ++i) st.encoderValues[i] = c.word(2 + 2 * i);
  }
  Answer a{{c.opcode(), st.encoderFlags}};
  for (std::uint16_t v : st.encoderValues) putWord(a.payload, v);
  return a;
}

}  // namespace

void addSetupHandlers(HandlerTable& t) {
  t[0x92] = &motionProfile;
  t[0x86] = &rampRates;
  t[0x96] = &commTimeout;
  t[0x97] = &heaterMode;
  t[0x95] = &motorDirections;
  t[0x9A] = &firmware;
  t[0x9F] = &unitId;
  t[0x90] = &centre;
  t[0x91] = &setCentre;
  t[0x9E] = &homing;
  t[0x9D] = &encoderAlign;
  t[0xA1] = &stepRates;
  t[0xA2] = &stepRates;
  t[0xA3] = &encoderSetup;
}

}  // namespace vt::sim
