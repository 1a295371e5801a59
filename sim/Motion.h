#pragma once
// How the simulated platform moves: the jog bytes of the last poll drive pan,
// tilt and the four lens drives at speeds proportional to their speed bits;
// automated moves travel to their destination with acceleration and
// deceleration. Soft limits stop an axis unless overridden (pan has none
// under continuous rotation), the mechanical ends stop it always, a
// hard-limit switch stops motion towards it, and an axis with a latched
// fault does not move. The lens configuration enables, reverses and inverts
// each lens drive and sets its minimum speed. Time comes from the host: the state is
// brought up to a given moment before each frame is answered.

#include <QtGlobal>
#include <array>
#include <cstdint>

#include "SimState.h"

namespace vt::sim {

// Mechanical ends, tenths. Pan has none under continuous rotation and turns round at +-180.
inline constexpr std::array<int, 2> kHardLow{-1750, -450};
inline constexpr std::array<int, 2> kHardHigh{1750, 950};

// Top speed (tenths per second) by axis.
inline constexpr std::array<double, 2> kTopSpeed{600.0, 300.0};
// Acceleration (tenths per second squared) for each step of the motion
// profile's acceleration/deceleration rate: the factory profile (50 pan,
// 40 tilt) accelerates pan by 1200 and tilt by 900.
inline constexpr std::array<double, 2> kAccelerationPerRate{24.0, 22.5};

// What the motion profile (0x92) makes of an axis: its acceleration, and the
// start and stop speeds (tenths per second) at which a drive starts at once
// and below which a stopping drive halts at once.
double acceleration(const SimState& s, Axis a);
double startSpeed(const SimState& s, Axis a);
double stopSpeed(const SimState& s, Axis a);
// The ramp down (1-63) is the length of a stop's ramp from top speed, in
// steps of 50 ms: a drive that is stopped (a jog let go, the stop flag, the
// polls gone quiet) loses speed at this rate (tenths per second squared).
inline constexpr double kRampDownStepS = 0.05;
inline constexpr int kMaxRampDown = 63;
double rampDownDeceleration(const SimState& s, Axis a);
// An angle turned round into -180 ... +180 (tenths), as pan reads under continuous rotation.
int withinATurn(int tenths);
// Low-speed jog runs the axes at this fraction of the speed the jog byte asks.
inline constexpr double kLowSpeedFactor = 0.15;
// Lens drives at full jog speed, positions per second.
inline constexpr double kLensTopSpeed = 120.0;

int lowerLimit(const Platform& p, Axis a);
int upperLimit(const Platform& p, Axis a);
// The soft limits of the axis are in force (not overridden, not pan under continuous rotation).
bool softLimited(const SimState& s, Axis a);
bool hasEnds(const SimState& s, Axis a);  // pan under continuous rotation has no mechanical ends

// The target kept within the soft limits in force.
int withinSoftLimits(const SimState& s, Axis a, int target);

// Starts an automated move of both axes to a mechanical target (tenths); the
// destination is the target within the soft limits in force. Pan under
// continuous rotation goes the way the target lies, less whole turns, and
// its destination reads within -180 ... +180. Returns the destination as the
// unit reports it (mechanical, tenths).
std::array<int, 2> travelTo(SimState& s, const std::array<int, 2>& target);
// The same to a preset, which also sends each enabled lens drive to the
// preset's position at full speed. Returns the destination as travelTo.
std::array<int, 2> travelToPreset(SimState& s, const Preset& preset);
// Ends any automated move; the axes brake to a stop, the lens drives stop.
void stopTravel(SimState& s);
bool executing(const SimState& s);  // an automated move is under way (an axis or a lens drive)

// Brings positions and velocities up to nowUs.
void advanceMotion(SimState& s, qint64 nowUs);

// Status bits that follow from where the platform stands and how it moves.
std::uint8_t limitBits(const SimState& s, Axis a);  // soft and hard limits
std::uint8_t movingBits(const Platform& p);         // unit status bits 0-3: down, up, CCW, CW

}  // namespace vt::sim
