#pragma once
// The opcode table: every opcode the station and the unit exchange, with its
// name each way, how its fields read, and whether the station handles its
// reply. The reply handlers register under these names, the dispatch test
// checks the registrations against the table's handled flags and the
// analyzer decodes with the table's field readers, so an opcode cannot be
// decoded one way and handled another. Pure data and pure functions.

#include <QString>

#include <cstdint>
#include <span>

namespace vt {

namespace op {
inline constexpr std::uint8_t kPoll = 0x31;
inline constexpr std::uint8_t kMoveToPreset = 0x32;
inline constexpr std::uint8_t kMoveAbsolute = 0x33;
inline constexpr std::uint8_t kMoveDelta = 0x34;
inline constexpr std::uint8_t kMoveCentre = 0x35;
inline constexpr std::uint8_t kMoveHome = 0x36;
inline constexpr std::uint8_t kExecuteTour = 0x37;
inline constexpr std::uint8_t kReadPreset = 0x40;
inline constexpr std::uint8_t kStoreLensPreset = 0x43;
inline constexpr std::uint8_t kClearTour = 0x50;
inline constexpr std::uint8_t kReadTourEntry = 0x51;
inline constexpr std::uint8_t kAppendTourEntry = 0x52;
inline constexpr std::uint8_t kReplaceTourEntry = 0x55;
inline constexpr std::uint8_t kTourCount = 0x56;
inline constexpr std::uint8_t kCameraPorts = 0x60;
inline constexpr std::uint8_t kLensConfig = 0x61;
inline constexpr std::uint8_t kCameraTransmit = 0x62;
inline constexpr std::uint8_t kVideoPower = 0x63;
inline constexpr std::uint8_t kCameraTimeouts = 0x65;
inline constexpr std::uint8_t kAuxOutputs = 0x66;
inline constexpr std::uint8_t kSetOffsets = 0x80;
inline constexpr std::uint8_t kSoftLimit = 0x81;
inline constexpr std::uint8_t kAlignCentre = 0x82;
inline constexpr std::uint8_t kGetOffsets = 0x85;
inline constexpr std::uint8_t kRampRates = 0x86;
inline constexpr std::uint8_t kGetCentre = 0x90;
inline constexpr std::uint8_t kSetCentre = 0x91;
inline constexpr std::uint8_t kMotionProfile = 0x92;
inline constexpr std::uint8_t kClearPresets = 0x94;
inline constexpr std::uint8_t kDirectionBits = 0x95;
inline constexpr std::uint8_t kCommTimeout = 0x96;
inline constexpr std::uint8_t kHeaterMode = 0x97;
inline constexpr std::uint8_t kPanMaxStep = 0x98;
inline constexpr std::uint8_t kTiltMaxStep = 0x99;
inline constexpr std::uint8_t kFirmware = 0x9A;
inline constexpr std::uint8_t kEncoderAlign = 0x9D;
inline constexpr std::uint8_t kHomingCycle = 0x9E;
inline constexpr std::uint8_t kUnitId = 0x9F;
inline constexpr std::uint8_t kPanStepRates = 0xA1;
inline constexpr std::uint8_t kTiltStepRates = 0xA2;
inline constexpr std::uint8_t kEncoderSetup = 0xA3;
}  // namespace op

// Reads the fields of one payload (opcode first) as text, "·" between groups.
using FieldReader = QString (*)(std::span<const std::uint8_t> payload);

// How a command of this opcode asks for the current values instead of setting them.
enum class GetMark {
  None,       // no get form
  Byte1Is80,  // byte 1 is 0x80
  Byte1Bit7,  // byte 1 has bit 7 set (the soft limit's index)
};

struct OpcodeInfo {
  std::uint8_t opcode;
  const char* name;       // of a command (its set form, when it has a get form)
  const char* getName;    // of its get form, or nullptr
  const char* replyName;  // of its reply
  GetMark getMark;
  FieldReader request;
  FieldReader reply;
  bool handled;  // the station registers a handler for its reply
};

std::span<const OpcodeInfo> opcodeTable();
const OpcodeInfo* findOpcode(std::uint8_t opcode);

// The name of a frame: "Poll", "Poll reply", "Get soft limit", "Preset entry";
// "Unknown" for an opcode not in the table.
QString frameName(bool tx, std::span<const std::uint8_t> payload);
// Its fields by name; the bytes after the opcode in hex for an opcode not in
// the table. A payload too short for its layout shows what it has and says so.
QString frameFields(bool tx, std::span<const std::uint8_t> payload);

}  // namespace vt
