// Angle offsets, soft limits and the 32 presets. Limits and presets are kept
// in the mechanical frame and reported through the offsets, so an offset
// change moves them all.

#include "Handlers.h"

namespace vt::sim {

namespace {

// Clearing the preset memory takes the unit a while; it hears nothing meanwhile.
constexpr qint64 kClearPresetsUs = 2'900'000;

Reply offsets(const SimState& s, std::uint8_t opcode) {
  Answer a{{opcode}};
  putAngle(a.payload, s.platform.offset[Pan]);
  putAngle(a.payload, s.platform.offset[Tilt]);
  return a;
}

Reply setOffsets(SimState& s, const Command& c) {
  if (!c.has(5)) return std::nullopt;
  s.platform.offset = {c.angle(1), c.angle(3)};
  return offsets(s, c.opcode());
}

// The offsets that make the present position read as the given angles, as
// the resolvers read it (an inverted one the other way round).
Reply alignTo(SimState& s, std::uint8_t opcode, const std::array<int, 2>& angles) {
  Platform& p = s.platform;
  for (Axis a : {Pan, Tilt}) p.offset[a] = angles[a] - p.resolverSign(a) * p.position[a];
  return offsets(s, opcode);
}

Reply alignToCentre(SimState& s, const Command& c) { return alignTo(s, c.opcode(), {0, 0}); }

Reply alignToCoordinates(SimState& s, const Command& c) {
  if (!c.has(5)) return std::nullopt;
  return alignTo(s, c.opcode(), {c.angle(1), c.angle(3)});
}

Reply zeroOffsets(SimState& s, const Command& c) {
  s.platform.offset = {0, 0};
  return offsets(s, c.opcode());
}

Reply getOffsets(SimState& s, const Command& c) { return offsets(s, c.opcode()); }

// Byte 1: the limit index, bit 7 set to read it, clear to set it at the present position.
Reply softLimit(SimState& s, const Command& c) {
  if (!c.has(2)) return std::nullopt;
  const int i = c[1] & 0x7F;
  if (i > LimitDown) return std::nullopt;
  Platform& p = s.platform;
  const Axis axis = axisOf(i);
  if ((c[1] & 0x80) == 0) p.softLimits[std::size_t(i)] = p.position[axis];
  Answer a{{0x81, static_cast<std::uint8_t>(i)}};
  putAngle(a.payload, reported(p, axis, p.softLimits[std::size_t(i)]));
  return a;
}

Reply presetRecord(const SimState& s, std::uint8_t opcode, int n) {
  const Preset& pr = s.presets[std::size_t(n)];
  Answer a{{opcode, static_cast<std::uint8_t>(n)}};
  putAngle(a.payload, reported(s.platform, Pan, pr.angle[Pan]));
  putAngle(a.payload, reported(s.platform, Tilt, pr.angle[Tilt]));
  const LensPositions lens = s.cameras.reportedLens(pr.lens);
  a.payload.insert(a.payload.end(), lens.begin(), lens.end());
  return a;
}

bool namesPreset(const Command& c, std::size_t length) { return c.has(length) && c[1] < kPresetCount; }

Reply readPreset(SimState& s, const Command& c) {
  if (!namesPreset(c, 2)) return std::nullopt;
  return presetRecord(s, c.opcode(), c[1]);
}

Reply storeCoordinates(SimState& s, const Command& c) {
  if (!namesPreset(c, 6)) return std::nullopt;
  Preset& pr = s.presets[c[1]];
  for (Axis a : {Pan, Tilt}) pr.angle[a] = mechanical(s.platform, a, c.angle(2 + 2 * std::size_t(a)));
  return presetRecord(s, c.opcode(), c[1]);
}

Reply storeCurrent(SimState& s, const Command& c) {
  if (!namesPreset(c, 2)) return std::nullopt;
  s.presets[c[1]] = Preset{s.platform.position, s.platform.lens};
  return presetRecord(s, c.opcode(), c[1]);
}

Reply storeLens(SimState& s, const Command& c) {
  if (!namesPreset(c, 2)) return std::nullopt;
  s.presets[c[1]].lens = s.platform.lens;
  return presetRecord(s, c.opcode(), c[1]);
}

// Every preset reads 0/0 afterwards, whatever the offsets.
Reply clearPresets(SimState& s, const Command& c) {
  const std::array<int, 2> zero{mechanical(s.platform, Pan, 0), mechanical(s.platform, Tilt, 0)};
  for (Preset& pr : s.presets) pr = Preset{zero, {}};
  return Answer{{c.opcode()}, kClearPresetsUs};
}

}  // namespace

void addPositioningHandlers(HandlerTable& t) {
  t[0x80] = &setOffsets;
  t[0x82] = &alignToCentre;
  t[0x83] = &alignToCoordinates;
  t[0x84] = &zeroOffsets;
  t[0x85] = &getOffsets;
  t[0x81] = &softLimit;
  t[0x40] = &readPreset;
  t[0x41] = &storeCoordinates;
  t[0x42] = &storeCurrent;
  t[0x43] = &storeLens;
  t[0x94] = &clearPresets;
}

}  // namespace vt::sim
