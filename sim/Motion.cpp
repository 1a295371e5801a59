#include "Motion.h"

#include "TourRun.h"

#include <algorithm>
#include <cmath>

namespace vt::sim {

namespace {

constexpr qint64 kStepUs = 10'000;  // the drives are integrated in steps of 10 ms
constexpr double kStepS = double(kStepUs) / 1e6;
constexpr int kTurn = 3600;  // tenths in a full turn

int jogSpeed(std::uint8_t b) { return b >> 1; }
bool jogBit(std::uint8_t b) { return (b & 1) != 0; }

bool faulted(const Platform& p, Axis a) { return (p.faultBits[a] & kLatchingFaults) != 0; }

// The jog bytes are obeyed while polls keep coming within the communication timeout.
bool jogInForce(const SimState& s, qint64 atUs) {
  const int timeoutS = s.setup.commTimeout;
  return timeoutS == 0 || atUs - s.platform.motion.lastPollUs <= qint64(timeoutS) * 1'000'000;
}

// The velocity the jog byte asks of an axis: bit 0 set drives CW / up.
double jogVelocity(const SimState& s, Axis a, bool inForce) {
  const std::uint8_t b = s.platform.jog[std::size_t(a)];
  if (!inForce || jogSpeed(b) == 0) return 0.0;
  double v = kTopSpeed[a] * jogSpeed(b) / 127.0;
  if (s.platform.ctrlFlags & kLowSpeedFlag) v *= kLowSpeedFactor;
  // A reversed motor turns the other way for the same command.
  return jogBit(b) != s.platform.motorReversed(a) ? v : -v;
}

// One step towards a velocity, no faster than the axis accelerates.
double approach(double v, double target, double maxChange) {
  if (target > v) return std::min(target, v + maxChange);
  return std::max(target, v - maxChange);
}

// The velocity of an automated move: as fast as the axis may go and still
// brake to a stop at the destination.
double travelVelocity(const SimState& s, Axis a) {
  const Motion& m = s.platform.motion;
  const double remaining = s.platform.destination[a] - m.exact[a];
  const double braking = std::sqrt(2.0 * acceleration(s, a) * std::fabs(remaining));
  const double speed = std::min(kTopSpeed[a], braking);
  return remaining >= 0 ? speed : -speed;
}

// The next step's velocity under the motion profile: a drive at rest starts
// at the start speed at once (or at the speed asked, if lower), accelerates
// and decelerates at the profile's rate, ramps down at the ramp-down rate
// when it is stopped, and halts once below the stop speed.
double profiled(const SimState& s, Axis a, double v, double target, bool stopping) {
  const double rate = stopping ? rampDownDeceleration(s, a) : acceleration(s, a);
  double next = approach(v, target, rate * kStepS);
  if (v == 0.0 && target != 0.0) {
    const double start = std::min(startSpeed(s, a), std::fabs(target));
    if (std::fabs(next) < start) next = target > 0 ? start : -start;
  }
  if (target == 0.0 && std::fabs(next) < stopSpeed(s, a)) next = 0.0;
  return next;
}

void halt(Motion& m, Axis a) {
  m.velocity[a] = 0;
  m.travelling[a] = false;
}

// Stops the step at a bound the axis must not pass in the direction it moves.
void stopAt(Motion& m, Axis a, double& next, int low, int high) {
  const double here = m.exact[a];
  if (m.velocity[a] > 0 && next > high)
    next = std::max(here, double(high));
  else if (m.velocity[a] < 0 && next < low)
    next = std::min(here, double(low));
  else
    return;
  halt(m, a);
}

// A hard-limit switch that is made stops the axis moving towards it; the
// axis may still move away from it.
void stopAtSwitch(const Platform& p, Motion& m, Axis a, double& next) {
  const std::uint8_t bits = p.faultBits[a];
  const bool towardsHigh = (bits & kHardLimitHigh) && next > m.exact[a];
  const bool towardsLow = (bits & kHardLimitLow) && next < m.exact[a];
  if (!towardsHigh && !towardsLow) return;
  next = m.exact[a];
  halt(m, a);
}

// Pan turns round: the angle stays within -180 ... +180, and a destination
// under way turns round with it, so that the move still ends there.
void turnRound(Platform& p, Axis a, double& next) {
  int turn = 0;
  if (next >= kTurn / 2) turn = -kTurn;
  if (next < -kTurn / 2) turn = kTurn;
  next += turn;
  p.destination[a] += turn;
}

void stepAxis(SimState& s, Axis a, bool inForce) {
  Platform& p = s.platform;
  Motion& m = p.motion;
  if (faulted(p, a)) {
    halt(m, a);
    return;
  }
  const double jog = jogVelocity(s, a, inForce);
  if (jog != 0.0) m.travelling[a] = false;  // the operator takes over
  const double target = m.travelling[a] ? travelVelocity(s, a) : jog;
  m.velocity[a] = profiled(s, a, m.velocity[a], target, !m.travelling[a] && target == 0.0);
  double next = m.exact[a] + m.velocity[a] * kStepS;
  if (m.travelling[a]) {
    const double remaining = p.destination[a] - m.exact[a];
    if (std::fabs(remaining) <= std::fabs(m.velocity[a]) * kStepS || std::fabs(remaining) < 0.05) {
      next = p.destination[a];
      m.velocity[a] = 0;
      m.travelling[a] = false;
    }
  }
  if (softLimited(s, a)) stopAt(m, a, next, lowerLimit(p, a), upperLimit(p, a));
  stopAtSwitch(p, m, a, next);
  if (hasEnds(s, a))
    stopAt(m, a, next, kHardLow[a], kHardHigh[a]);
  else
    turnRound(p, a, next);
  m.exact[a] = next;
  p.position[a] = int(std::lround(next));
}

// The velocity (positions per second) a lens jog byte asks of drive i.
double lensJogVelocity(const SimState& s, std::size_t i, const LensSetup& drive) {
  const std::uint8_t b = s.platform.jog[2 + i];
  // Zoom drives (0, 2) run towards OUT, down the scale, with bit 0 set; focus
  // drives (1, 3) run up the scale with bit 0 set. A reversed drive runs the other way.
  const bool up = ((i % 2 == 0) ? !jogBit(b) : jogBit(b)) != drive.reversed;
  const double v = std::max(kLensTopSpeed * jogSpeed(b) / 127.0, kLensTopSpeed * drive.minSpeed / 255.0);
  return up ? v : -v;
}

// A lens drive follows its jog byte, or else runs at full speed to the
// preset position it was sent to; a disabled drive stays where it is.
void stepLens(SimState& s, std::size_t i, bool inForce) {
  Platform& p = s.platform;
  Motion& m = p.motion;
  const LensSetup drive = s.cameras.lensSetup(i);
  const bool jogging = inForce && jogSpeed(p.jog[2 + i]) != 0;
  if (!drive.enabled || jogging) m.lensTravelling[i] = false;  // the operator takes over
  if (!drive.enabled || (!jogging && !m.lensTravelling[i])) return;
  double& x = m.lensExact[i];
  if (jogging) {
    x = std::clamp(x + lensJogVelocity(s, i, drive) * kStepS, 0.0, 255.0);
  } else {
    const double remaining = m.lensDestination[i] - x;
    const double step = kLensTopSpeed * kStepS;
    x = std::fabs(remaining) <= step ? m.lensDestination[i] : x + std::copysign(step, remaining);
    m.lensTravelling[i] = x != m.lensDestination[i];
  }
  p.lens[i] = static_cast<std::uint8_t>(std::lround(x));
}

bool still(const SimState& s) {
  const Motion& m = s.platform.motion;
  if (m.velocity[Pan] != 0 || m.velocity[Tilt] != 0 || executing(s) || s.tours.running >= 0) return false;
  // executing() covers the lens drives on their way to a preset's positions.
  return std::all_of(s.platform.jog.begin(), s.platform.jog.end(), [](std::uint8_t b) { return jogSpeed(b) == 0; });
}

// Whoever set a position directly (an alignment, a test) is taken at their word.
void takeSetPositions(Platform& p) {
  Motion& m = p.motion;
  for (Axis a : {Pan, Tilt})
    if (std::lround(m.exact[a]) != p.position[a]) m.exact[a] = p.position[a];
  for (std::size_t i = 0; i < p.lens.size(); ++i)
    if (std::lround(m.lensExact[i]) != p.lens[i]) m.lensExact[i] = p.lens[i];
}

}  // namespace

double acceleration(const SimState& s, Axis a) {
  const std::uint8_t rate = s.setup.motionProfile[std::size_t(4 * a + 1)];
  return kAccelerationPerRate[a] * std::max<int>(rate, 1);
}

double startSpeed(const SimState& s, Axis a) {
  return kTopSpeed[a] * (s.setup.motionProfile[std::size_t(4 * a)] & 0x7F) / 127.0;
}

double stopSpeed(const SimState& s, Axis a) {
  return kTopSpeed[a] * std::min<int>(s.setup.motionProfile[std::size_t(4 * a + 3)], 127) / 127.0;
}

double rampDownDeceleration(const SimState& s, Axis a) {
  const int rampDown = std::clamp<int>(s.setup.motionProfile[std::size_t(4 * a + 2)], 1, kMaxRampDown);
  return kTopSpeed[a] / (rampDown * kRampDownStepS);
}

int withinATurn(int tenths) {
  int t = tenths % kTurn;
  if (t >= kTurn / 2) t -= kTurn;
  if (t < -kTurn / 2) t += kTurn;
  return t;
}

int lowerLimit(const Platform& p, Axis a) { return p.softLimits[a == Pan ? LimitCcw : LimitDown]; }
int upperLimit(const Platform& p, Axis a) { return p.softLimits[a == Pan ? LimitCw : LimitUp]; }

bool softLimited(const SimState& s, Axis a) {
  return !s.platform.softLimitOverride() && !(a == Pan && s.setup.continuousRotation());
}

bool hasEnds(const SimState& s, Axis a) { return !(a == Pan && s.setup.continuousRotation()); }

int withinSoftLimits(const SimState& s, Axis a, int target) {
  const Platform& p = s.platform;
  const int lo = lowerLimit(p, a), hi = upperLimit(p, a);
  if (!softLimited(s, a) || lo > hi) return target;
  return std::clamp(target, lo, hi);
}

std::array<int, 2> travelTo(SimState& s, const std::array<int, 2>& target) {
  Platform& p = s.platform;
  takeSetPositions(p);
  std::array<int, 2> reportedDestination{};
  for (Axis a : {Pan, Tilt}) {
    int t = withinSoftLimits(s, a, target[a]);
    if (hasEnds(s, a)) {
      t = std::clamp(t, kHardLow[a], kHardHigh[a]);
      reportedDestination[a] = t;
    } else {
      // Without ends the platform goes the way the target lies, less whole turns.
      const int here = p.position[a];
      t = here + (t - here) % kTurn;
      reportedDestination[a] = withinATurn(t);
    }
    p.destination[a] = t;
    p.motion.travelling[a] = !faulted(p, a);
  }
  return reportedDestination;
}

std::array<int, 2> travelToPreset(SimState& s, const Preset& preset) {
  Motion& m = s.platform.motion;
  takeSetPositions(s.platform);
  for (std::size_t i = 0; i < preset.lens.size(); ++i) {
    m.lensDestination[i] = preset.lens[i];
    m.lensTravelling[i] = s.cameras.lensSetup(i).enabled;
  }
  return travelTo(s, preset.angle);
}

void stopTravel(SimState& s) {
  Motion& m = s.platform.motion;
  m.travelling = {false, false};
  m.lensTravelling = {};
}

bool executing(const SimState& s) {
  const Motion& m = s.platform.motion;
  const auto any = [](const auto& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
  return any(m.travelling) || any(m.lensTravelling);
}

void advanceMotion(SimState& s, qint64 nowUs) {
  Platform& p = s.platform;
  Motion& m = p.motion;
  takeSetPositions(p);
  if (nowUs <= m.atUs) return;
  if (still(s)) {
    m.atUs = nowUs;
    return;
  }
  while (m.atUs + kStepUs <= nowUs) {
    m.atUs += kStepUs;
    const bool inForce = jogInForce(s, m.atUs);
    for (Axis a : {Pan, Tilt}) stepAxis(s, a, inForce);
    for (std::size_t i = 0; i < p.lens.size(); ++i) stepLens(s, i, inForce);
    stepTour(s, m.atUs);
  }
}

std::uint8_t limitBits(const SimState& s, Axis a) {
  const Platform& p = s.platform;
  const int x = p.position[a];
  std::uint8_t bits = 0;
  if (softLimited(s, a)) {
    if (x <= lowerLimit(p, a)) bits |= kSoftLimitLow;
    if (x >= upperLimit(p, a)) bits |= kSoftLimitHigh;
  }
  if (hasEnds(s, a)) {
    if (x <= kHardLow[a]) bits |= kHardLimitLow;
    if (x >= kHardHigh[a]) bits |= kHardLimitHigh;
  }
  return bits;
}

std::uint8_t movingBits(const Platform& p) {
  // As the resolvers see it: an inverted one reads the motion the other way.
  const double pan = p.motion.velocity[Pan] * p.resolverSign(Pan);
  const double tilt = p.motion.velocity[Tilt] * p.resolverSign(Tilt);
  std::uint8_t bits = 0;
  if (tilt < 0) bits |= 0x01;
  if (tilt > 0) bits |= 0x02;
  if (pan < 0) bits |= 0x04;
  if (pan > 0) bits |= 0x08;
  return bits;
}

}  // namespace vt::sim
