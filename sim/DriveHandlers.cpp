// The poll and the move commands: position, destination and status reports.
// A move answers with a destination report and the platform then travels
// there (Motion.h); polls report where it is on the way.

#include "Handlers.h"
#include "Motion.h"
#include "TourRun.h"

namespace vt::sim {

namespace {

constexpr int kHoldAxis = 9999;           // absolute move: keep this axis where it is
constexpr std::size_t kCameraRoom = 241;  // camera bytes one poll reply can carry

std::uint8_t unitStatus(const SimState& s, bool destinationReport) {
  std::uint8_t u = 0;
  if (s.platform.softLimitOverride()) u |= 0x10;
  u |= movingBits(s.platform);
  if (destinationReport) u |= 0x20;
  if (s.tours.running >= 0 || executing(s)) u |= 0x40;
  if (s.setup.continuousRotation()) u |= 0x80;
  return u;
}

// The common layout of the 0x31-0x36 replies, without camera bytes.
std::vector<std::uint8_t> statusReport(const SimState& s, std::uint8_t opcode, const std::array<int, 2>& angles,
                                       bool destinationReport) {
  const Platform& p = s.platform;
  std::vector<std::uint8_t> out{opcode};
  putAngle(out, reported(p, Pan, angles[Pan]));
  putAngle(out, reported(p, Tilt, angles[Tilt]));
  out.push_back(static_cast<std::uint8_t>(p.faultBits[Pan] | limitBits(s, Pan)));
  out.push_back(static_cast<std::uint8_t>(p.faultBits[Tilt] | limitBits(s, Tilt)));
  out.push_back(unitStatus(s, destinationReport));
  const LensPositions lens = s.cameras.reportedLens(p.lens);
  out.insert(out.end(), lens.begin(), lens.end());
  return out;
}

// Camera 1's bytes first; what does not fit waits for the next poll.
void putCameraBytes(std::vector<std::uint8_t>& out, Cameras& c) {
  const std::size_t n1 = std::min(c.answers[0].size(), kCameraRoom);
  const std::size_t n2 = std::min(c.answers[1].size(), kCameraRoom - n1);
  out.push_back(static_cast<std::uint8_t>(n1));
  out.push_back(static_cast<std::uint8_t>(n2));
  const std::size_t counts[2] = {n1, n2};
  for (std::size_t cam = 0; cam < 2; ++cam) {
    auto& answer = c.answers[cam];
    const auto end = answer.begin() + std::ptrdiff_t(counts[cam]);
    out.insert(out.end(), answer.begin(), end);
    answer.erase(answer.begin(), end);
  }
}

void takeControlFlags(SimState& s, const Command& c) {
  Platform& p = s.platform;
  p.ctrlFlags = c[1];
  for (std::size_t i = 0; i < p.jog.size(); ++i) p.jog[i] = c[2 + i];
  if (p.ctrlFlags & kFaultResetFlag) {
    for (auto& bits : p.faultBits) bits = static_cast<std::uint8_t>(bits & ~kLatchingFaults);
  }
  if (p.ctrlFlags & kStopFlag) {
    endTour(s);
    stopTravel(s);
  }
}

Reply poll(SimState& s, const Command& c) {
  if (!c.has(8)) return std::nullopt;
  takeControlFlags(s, c);
  // A move a tour began is told once, as a move command's answer tells it: a destination report.
  bool& tourMove = s.tours.progress.destinationUnreported;
  const bool destination = tourMove && s.tours.running >= 0;
  tourMove = false;
  Answer a{statusReport(s, 0x31, destination ? s.platform.destination : s.platform.position, destination)};
  putCameraBytes(a.payload, s.cameras);
  return a;
}

Reply destinationReport(const SimState& s, std::uint8_t opcode, const std::array<int, 2>& destination) {
  return Answer{statusReport(s, opcode, destination, true)};
}

Reply moveTo(SimState& s, std::uint8_t opcode, const std::array<int, 2>& target) {
  return destinationReport(s, opcode, travelTo(s, target));
}

Reply moveToPreset(SimState& s, const Command& c) {
  if (!c.has(2) || c[1] >= kPresetCount) return std::nullopt;
  return destinationReport(s, 0x32, travelToPreset(s, s.presets[c[1]]));
}

Reply moveAbsolute(SimState& s, const Command& c) {
  if (!c.has(5)) return std::nullopt;
  std::array<int, 2> target{};
  for (Axis a : {Pan, Tilt}) {
    const int v = c.angle(1 + 2 * std::size_t(a));
    target[a] = v == kHoldAxis ? s.platform.position[a] : mechanical(s.platform, a, v);
  }
  return moveTo(s, 0x33, target);
}

Reply moveDelta(SimState& s, const Command& c) {
  if (!c.has(5)) return std::nullopt;
  std::array<int, 2> target{};
  // The step is taken as the resolver reads: an inverted one turns it round.
  for (Axis a : {Pan, Tilt})
    target[a] = s.platform.position[a] + s.platform.resolverSign(a) * c.angle(1 + 2 * std::size_t(a));
  return moveTo(s, 0x34, target);
}

Reply moveToCentre(SimState& s, const Command&) { return moveTo(s, 0x35, {0, 0}); }

Reply moveHome(SimState& s, const Command&) {
  return destinationReport(s, 0x36, travelToPreset(s, s.presets[kHomePreset]));
}

}  // namespace

void addDriveHandlers(HandlerTable& t) {
  t[0x31] = &poll;
  t[0x32] = &moveToPreset;
  t[0x33] = &moveAbsolute;
  t[0x34] = &moveDelta;
  t[0x35] = &moveToCentre;
  t[0x36] = &moveHome;
}

}  // namespace vt::sim
