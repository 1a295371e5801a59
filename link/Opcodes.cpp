/*
 * Names a frame and puts its fields into text, going by the opcode in its first byte. One constant
 * table, sorted by opcode, gives each opcode its names, its get mark and a field reader for each
 * direction; findOpcode searches it by halving, and frameName and frameFields both start from the
 * row it returns. For a command, isGet then looks at byte 1 to tell a request for values from a
 * change of them.
 */
#include "Opcodes.h"

#include "OpcodeFields.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

using namespace fields;
// These two cover every row but the soft limit's, which names Byte1Bit7 itself because its byte 1
// also carries the limit's index.
constexpr GetMark kNoGet = GetMark::None;
constexpr GetMark kGet80 = GetMark::Byte1Is80;

// Sorted by opcode.
constexpr std::array kTable{
    OpcodeInfo{op::kPoll, "Poll", nullptr, "Poll reply", kNoGet, poll, driveReply, true},
    OpcodeInfo{op::kMoveToPreset, "Move to preset", nullptr, "Move reply", kNoGet, presetNumber, driveReply, true},
    OpcodeInfo{op::kMoveAbsolute, "Move to absolute", nullptr, "Move reply", kNoGet, anglePair, driveReply, true},
    OpcodeInfo{op::kMoveDelta, "Move by delta", nullptr, "Move reply", kNoGet, anglePair, driveReply, true},
    OpcodeInfo{op::kMoveCentre, "Move to centre", nullptr, "Move reply", kNoGet, none, driveReply, true},
    OpcodeInfo{op::kMoveHome, "Move to home", nullptr, "Move reply", kNoGet, none, driveReply, true},
    OpcodeInfo{op::kExecuteTour, "Execute tour", nullptr, "Tour started", kNoGet, tourOnly, tourStarted, true},
    OpcodeInfo{op::kReadPreset, "Read preset", nullptr, "Preset entry", kNoGet, presetNumber, presetRecord, true},
    OpcodeInfo{0x41, "Store preset", nullptr, "Preset entry", kNoGet, storePreset, presetRecord, true},
    OpcodeInfo{0x42, "Store position as preset", nullptr, "Preset entry", kNoGet, presetNumber, presetRecord, true},
    OpcodeInfo{op::kStoreLensPreset, "Store lens into preset", nullptr, "Preset entry", kNoGet, presetNumber,
               presetRecord, true},
    OpcodeInfo{op::kClearTour, "Clear tour", nullptr, "Tour cleared", kNoGet, tourOnly, tourOnly, true},
    OpcodeInfo{op::kReadTourEntry, "Read tour entry", nullptr, "Tour entry", kNoGet, tourStep, tourEntryReply, true},
    OpcodeInfo{op::kAppendTourEntry, "Append tour entry", nullptr, "Tour entry", kNoGet, tourAppend, tourEntryReply,
               true},
    OpcodeInfo{0x53, "Insert tour entry", nullptr, "Tour entry", kNoGet, tourStepEntry, tourEntryReply, false},
    OpcodeInfo{0x54, "Delete tour entry", nullptr, "Tour entry", kNoGet, tourStep, tourEntryReply, false},
    OpcodeInfo{op::kReplaceTourEntry, "Replace tour entry", nullptr, "Tour entry", kNoGet, tourStepEntry,
               tourEntryReply, true},
    OpcodeInfo{op::kTourCount, "Get tour count", nullptr, "Tour count", kNoGet, tourOnly, tourCountReply, true},
    OpcodeInfo{op::kCameraPorts, "Set camera ports", "Get camera ports", "Camera ports", kGet80, cameraPorts,
               cameraPorts, true},
    OpcodeInfo{op::kLensConfig, "Set lens config", "Get lens config", "Lens config", kGet80, lensConfig, lensConfig,
               true},
    OpcodeInfo{op::kCameraTransmit, "Camera transmit", nullptr, "Camera transmit reply", kNoGet, cameraTransmit,
               rawBytes, false},
    OpcodeInfo{op::kVideoPower, "Set video/power", "Get video/power", "Video/power", kGet80, videoPower, videoPower,
               true},
    OpcodeInfo{op::kCameraTimeouts, "Set camera timeouts", "Get camera timeouts", "Camera timeouts", kGet80,
               cameraTimeouts, cameraTimeouts, true},
    OpcodeInfo{op::kAuxOutputs, "Set aux outputs", "Get aux outputs", "Aux outputs", kGet80, auxOutputs, auxOutputs,
               true},
    OpcodeInfo{op::kSetOffsets, "Set angle offsets", nullptr, "Angle offsets", kNoGet, anglePair, offsetsReply, true},
    OpcodeInfo{op::kSoftLimit, "Set soft limit", "Get soft limit", "Soft limit", GetMark::Byte1Bit7, softLimitRequest,
               softLimitReply, true},
    OpcodeInfo{op::kAlignCentre, "Align to centre", nullptr, "Angle offsets", kNoGet, none, offsetsReply, true},
    OpcodeInfo{0x83, "Align to coordinates", nullptr, "Angle offsets", kNoGet, anglePair, offsetsReply, true},
    OpcodeInfo{0x84, "Zero offsets", nullptr, "Angle offsets", kNoGet, none, offsetsReply, true},
    OpcodeInfo{op::kGetOffsets, "Get offsets", nullptr, "Angle offsets", kNoGet, none, offsetsReply, true},
    OpcodeInfo{op::kRampRates, "Ramp rates", nullptr, "Ramp rates", kNoGet, rawBytes, rampRates, true},
    OpcodeInfo{op::kGetCentre, "Get centre position", nullptr, "Centre position", kNoGet, none, centreReply, true},
    OpcodeInfo{op::kSetCentre, "Set centre position", nullptr, "Centre position", kNoGet, none, centreReply, true},
    OpcodeInfo{op::kMotionProfile, "Set motion profile", "Get motion profile", "Motion profile", kGet80, motionProfile,
               motionProfile, true},
    OpcodeInfo{op::kClearPresets, "Clear presets", nullptr, "Clear presets reply", kNoGet, none, rawBytes, false},
    OpcodeInfo{op::kDirectionBits, "Set direction bits", "Get direction bits", "Direction bits", kGet80, directionBits,
               directionBits, true},
    OpcodeInfo{op::kCommTimeout, "Set comm timeout", "Get comm timeout", "Comm timeout", kGet80, commTimeout,
               commTimeout, true},
    OpcodeInfo{op::kHeaterMode, "Set heater mode", "Get heater mode", "Heater mode", kGet80, heaterMode, heaterMode,
               true},
    OpcodeInfo{op::kPanMaxStep, "Max step rates", nullptr, "Max step rates", kNoGet, rawBytes, maxStepRates, true},
    OpcodeInfo{op::kTiltMaxStep, "Max step rates", nullptr, "Max step rates", kNoGet, rawBytes, maxStepRates, true},
    OpcodeInfo{op::kFirmware, "Get firmware revision", nullptr, "Firmware revision", kNoGet, none, firmware, true},
    OpcodeInfo{op::kEncoderAlign, "Initial encoder align", nullptr, "Index readings", kNoGet, none, indexReadings,
               true},
    OpcodeInfo{op::kHomingCycle, "Homing cycle", nullptr, "Index readings", kNoGet, none, indexReadings, true},
    OpcodeInfo{op::kUnitId, "Set unit ID", "Get unit ID", "Unit ID", kGet80, unitId, unitId, true},
    OpcodeInfo{op::kPanStepRates, "Set pan step rates", "Get pan step rates", "Pan step rates", kGet80,
               stepRatesRequest, stepRatesReply, true},
    OpcodeInfo{op::kTiltStepRates, "Set tilt step rates", "Get tilt step rates", "Tilt step rates", kGet80,
               stepRatesRequest, stepRatesReply, true},
    OpcodeInfo{op::kEncoderSetup, "Set encoder setup", "Get encoder setup", "Encoder setup", kGet80, encoderSetup,
               encoderSetup, true},
};

// findOpcode's binary search needs this order, so a row put in the wrong place stops the build
// instead of making opcodes impossible to find. Neighbours with equal opcodes still pass, and the
// search would then return the first of them.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const OpcodeInfo& a, const OpcodeInfo& b) { return a.opcode < b.opcode; }));

// Tells whether a command asks for values. The marks describe commands, so both callers rule out
// replies before they ask.
bool isGet(const OpcodeInfo& info, std::span<const std::uint8_t> p) {
  // Byte 1 is read below and a span does not check its index, so a lone opcode ends here and
  // counts as a set: {0x60} is named "Set camera ports".
  if (p.size() < 2) return false;
  switch (info.getMark) {
    case GetMark::None:
      return false;
    case GetMark::Byte1Is80:
      // The whole byte must match: {0x9F, 0x80} is a get, {0x9F, 0x81} a set.
      return p[1] == 0x80;
    case GetMark::Byte1Bit7:
      // Only the top bit counts, since the index shares the byte: 0x82 & 0x80 is 0x80, a get,
      // while 0x02 & 0x80 is 0, a set.
      return (p[1] & 0x80) != 0;
  }
  return false;
}

}  // namespace

std::span<const OpcodeInfo> opcodeTable() { return kTable; }

const OpcodeInfo* findOpcode(std::uint8_t opcode) {
  // lower_bound stops at the first row not below the opcode, which need not be a match: 0x38 stops
  // at the 0x40 row.
  const auto it = std::lower_bound(kTable.begin(), kTable.end(), opcode,
                                   [](const OpcodeInfo& e, std::uint8_t o) { return e.opcode < o; });
  // The end test comes first because an opcode above the last row's 0xA3, such as 0xB0, leaves
  // nothing to dereference. The pointer is into the static table, so it stays good for the whole
  // run.
  return it != kTable.end() && it->opcode == opcode ? &*it : nullptr;
}

QString frameName(bool tx, std::span<const std::uint8_t> payload) {
  // An empty payload has no opcode to look up, and gives an empty name rather than "Unknown".
  if (payload.empty()) return {};
  const OpcodeInfo* info = findOpcode(payload[0]);
  if (!info) return QStringLiteral("Unknown");
  // Replies leave before the get test, so the answers to a set and to a get share one name, "Soft
  // limit" for example.
  if (!tx) return QLatin1String(info->replyName);
  // Every row with a get mark has a get name too; the second test makes a row without one fall
  // back on the command's name.
  return QLatin1String(isGet(*info, payload) && info->getName ? info->getName : info->name);
}

QString frameFields(bool tx, std::span<const std::uint8_t> payload) {
  if (payload.empty()) return {};
  const OpcodeInfo* info = findOpcode(payload[0]);
  if (!info) return fields::rawBytes(payload);
  // A get's arguments are padding; the soft limit's get still names its limit.
  if (tx && info->getMark == GetMark::Byte1Is80 && isGet(*info, payload)) return QStringLiteral("get");
  // Both readers are called without a null test, so every row must fill both, and each gets the
  // payload with the opcode still at byte 0. For 0x31 a command goes to poll and a reply to
  // driveReply.
  return (tx ? info->request : info->reply)(payload);
}

}  // namespace vt
