#pragma once
// Everything the simulated unit remembers, as plain data: the platform, the
// presets and tours, the camera side and the setup registers. The command
// handlers change it; tests and hosts read and set it directly.
//
// Angles are kept in tenths of a degree in the unit's mechanical frame. The
// unit reports them shifted by its offsets (reported = mechanical + offset),
// so soft limits and presets move with an offset change, as on the real unit.

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "CameraLine.h"

namespace vt::sim {

inline constexpr int kPresetCount = 32;
inline constexpr int kHomePreset = 31;
inline constexpr int kTourCount = 3;
inline constexpr int kMaxTourEntries = 64;
inline constexpr std::uint8_t kNoTour = 255;        // execute reply for an empty or unknown tour
inline constexpr std::uint8_t kNoStep = 255;        // tour entry reply when there is no such entry
inline constexpr std::uint8_t kCorruptCount = 255;  // tour count of a corrupt tour

enum Axis : int { Pan = 0, Tilt = 1 };

// Soft limit indices as the limit command numbers them.
enum SoftLimit : int { LimitCw = 0, LimitCcw = 1, LimitUp = 2, LimitDown = 3 };
constexpr Axis axisOf(int limit) { return limit < LimitUp ? Pan : Tilt; }
constexpr bool isUpperLimit(int limit) { return limit == LimitCw || limit == LimitUp; }

// Lens positions in reply order: zoom 1, focus 1, zoom 2, focus 2.
using LensPositions = std::array<std::uint8_t, 4>;

// Control flags of the poll.
inline constexpr std::uint8_t kFaultResetFlag = 0x01;
inline constexpr std::uint8_t kStopFlag = 0x02;
inline constexpr std::uint8_t kOverrideFlag = 0x04;
inline constexpr std::uint8_t kLowSpeedFlag = 0x10;

// Status bits of an axis besides the soft limits.
inline constexpr std::uint8_t kResolverFault = 0x01;
inline constexpr std::uint8_t kDirectionFault = 0x04;
inline constexpr std::uint8_t kTimeoutFault = 0x08;
inline constexpr std::uint8_t kLatchingFaults = kResolverFault | kDirectionFault | kTimeoutFault;
inline constexpr std::uint8_t kHardLimitLow = 0x10;   // CCW / down
inline constexpr std::uint8_t kHardLimitHigh = 0x20;  // CW / up
inline constexpr std::uint8_t kSoftLimitLow = 0x40;   // CCW / down
inline constexpr std::uint8_t kSoftLimitHigh = 0x80;  // CW / up

// What the drives are doing between two frames: exact positions (the
// reported ones are these rounded), velocities and the moves under way.
struct Motion {
  std::array<double, 2> exact{};     // mechanical, tenths
  std::array<double, 2> velocity{};  // tenths per second, positive CW / up
  std::array<bool, 2> travelling{};  // an automated move is under way on the axis
  std::array<double, 4> lensExact{};
  std::array<bool, 4> lensTravelling{};  // a lens drive is on its way to a preset's position
  LensPositions lensDestination{};
  qint64 atUs = 0;        // the time the state above belongs to
  qint64 lastPollUs = 0;  // when the last poll was heard (communication timeout)
};

struct Platform {
  std::array<int, 2> position{};     // mechanical, tenths
  std::array<int, 2> destination{};  // mechanical, tenths; set by the move commands
  std::array<int, 2> offset{};       // tenths
  std::array<int, 4> softLimits{};   // mechanical, tenths, by SoftLimit index
  LensPositions lens{};
  // Status bits reported besides the soft-limit bits, per axis: resolver
  // fault 0, direction fault 2, timeout 3 (latching: a fault reset clears
  // them; a faulted axis does not move) and hard limits 4, 5 (switches on
  // top of the mechanical ends, which set them by position).
  std::array<std::uint8_t, 2> faultBits{};
  std::uint8_t ctrlFlags = 0;         // of the last poll
  std::array<std::uint8_t, 6> jog{};  // of the last poll: pan, tilt, zoom 1, focus 1, zoom 2, focus 2
  Motion motion;
  // The direction bits in force (0x95): motor reverse pan 0, tilt 1 (the
  // drive turns the other way), resolver invert pan 2, tilt 3 (the angles
  // read the other way). Kept through a restart, as the unit's setup registers are.
  std::uint8_t directions = 0;

  bool softLimitOverride() const { return (ctrlFlags & kOverrideFlag) != 0; }
  bool motorReversed(Axis a) const { return (directions & (0x01 << a)) != 0; }
  int resolverSign(Axis a) const { return (directions & (0x04 << a)) != 0 ? -1 : 1; }
};

struct Preset {
  std::array<int, 2> angle{};  // mechanical, tenths
  LensPositions lens{};
};

// Two bytes a step, as on the wire: A = camera select (bits 7-6) and preset
// (bits 5-0), B = blank flag (bit 7) and dwell seconds (bits 6-0).
struct TourEntry {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  friend bool operator==(const TourEntry&, const TourEntry&) = default;
};

// Where a running tour stands: moving to the preset of entry `step`, or dwelling there.
struct TourProgress {
  std::size_t step = 0;
  bool dwelling = false;
  qint64 dwellEndUs = 0;
  bool blanked = false;          // the video is blanked for the move
  std::uint8_t videoBefore = 0;  // the video select bits the blanking replaced
  bool destinationUnreported = false;  // a move began: the next poll reports its destination
};

struct Tours {
  std::array<std::vector<TourEntry>, kTourCount> entries;
  // A corrupt tour (a fault switch) reports 255 as its count.
  std::array<bool, kTourCount> corrupt{};
  int running = -1;  // index of the tour being executed, -1 when none
  TourProgress progress;
};

// What the lens configuration makes of one lens drive.
struct LensSetup {
  bool enabled = false;
  bool reversed = false;      // the drive runs the other way for the same jog
  bool inverted = false;      // its position reads the other way round (255 - position)
  std::uint8_t minSpeed = 0;  // a jog runs it no slower than this share (of 255) of full speed
};

struct Cameras {
  // Camera bytes a poll reply can hold back for later polls, per camera.
  static constexpr std::size_t kMaxBacklog = 1024;

  std::array<std::uint8_t, 2> portSettings{};  // per camera: baud index bits 0-2, level bit 5
  std::array<std::uint8_t, 2> timeouts{};      // per camera: steps of 9 ms
  std::uint8_t videoPower = 0;                 // video select bits 0-1, power bits 2-3
  std::uint8_t powerUpVideoPower = 0;          // stored by a video/power command with bit 6
  std::uint8_t aux = 0;                        // bits 0-3
  // Lens configuration in command order: config 1, zoom min 1, focus min 1, config 2, zoom min 2, focus min 2.
  std::array<std::uint8_t, 6> lensConfig{};
  // Lens drive i in reply order (zoom 1, focus 1, zoom 2, focus 2): a
  // configuration byte holds zoom enable, reverse, invert in bits 6, 5, 4 and
  // focus enable, reverse, invert in bits 3, 2, 1.
  LensSetup lensSetup(std::size_t i) const {
    const std::size_t camera = i / 2;
    const bool zoom = i % 2 == 0;
    const std::uint8_t cfg = lensConfig[3 * camera];
    const int bits = zoom ? cfg >> 4 : cfg >> 1;
    return LensSetup{(bits & 0x04) != 0, (bits & 0x02) != 0, (bits & 0x01) != 0,
                     lensConfig[3 * camera + (zoom ? 1 : 2)]};
  }
  // Lens positions as the unit reports them: an inverted drive reads the other way round.
  LensPositions reportedLens(const LensPositions& positions) const {
    LensPositions out = positions;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (lensSetup(i).inverted) out[i] = static_cast<std::uint8_t>(255 - out[i]);
    return out;
  }
  // Per camera: the port's line and the camera on it.
  std::array<CameraLine, 2> lines;
  // Per camera: complete answers, not yet reported by a poll.
  std::array<std::vector<std::uint8_t>, 2> answers;
  qint64 nowUs = 0;  // the unit's time at the last advance()

  LineSettings line(int camera) const {
    const auto c = std::size_t(camera);
    return LineSettings{portSettings[c], timeouts[c], (videoPower & (0x04 << camera)) != 0};
  }
  // Time passes: answers the cameras completed by nowUs are moved to answers.
  void advance(qint64 now) {
    nowUs = std::max(nowUs, now);
    for (int cam = 0; cam < 2; ++cam)
      lines[std::size_t(cam)].collect(nowUs, line(cam), answers[std::size_t(cam)], kMaxBacklog);
  }
  // The passthrough: data out of a camera's port now.
  void send(int camera, std::span<const std::uint8_t> data) {
    lines[std::size_t(camera)].send(data, nowUs, line(camera));
  }
};

struct StepRates {
  std::uint16_t min = 0;
  std::uint16_t max = 0;
};

struct Firmware {
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint8_t yearSince2000 = 0;
};

struct Setup {
  // In command order: pan start, accel/decel, ramp down, stop; then tilt the same.
  std::array<std::uint8_t, 8> motionProfile{};
  std::uint8_t commTimeout = 0;  // seconds, 0 = disabled
  std::uint8_t heaterMode = 0;   // 0-3
  std::array<StepRates, 2> stepRates;
  std::uint8_t encoderFlags = 0;  // bit 0 pan encoder, bit 1 tilt encoder, bit 2 continuous rotation
  // In command order: pan UP, pan DOWN, pan rollover, tilt UP, tilt DOWN.
  std::array<std::uint16_t, 5> encoderValues{};
  std::array<std::int16_t, 2> centreReading{};  // resolver units
  std::array<std::int16_t, 2> indexReading{};   // resolver units
  Firmware firmware;

  bool continuousRotation() const { return (encoderFlags & 0x04) != 0; }
};

struct SimState {
  std::uint8_t address = 0;
  Platform platform;
  std::array<Preset, kPresetCount> presets;
  Tours tours;
  Cameras cameras;
  Setup setup;
};

// The state of a unit as it leaves the factory, at the given address.
SimState factoryState(std::uint8_t address);

}  // namespace vt::sim
