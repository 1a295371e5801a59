#pragma once
// The common reply of the poll and the move commands (0x31-0x36) taken apart:
// the angle pair, three status bytes, four lens positions and, in the poll
// reply, the bytes the two cameras sent back. Pure code over the reply bytes.
//
// A reply shorter than the layout is read only as far as it goes: a field it
// lacks stays empty, and so does the angle pair when the status byte that
// says what kind of report it is did not arrive. Camera counts that run past
// the reply are cut to the bytes it holds.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vt {

// UnitStatus bits.
inline constexpr int kUnitMovingDown = 0;
inline constexpr int kUnitMovingUp = 1;
inline constexpr int kUnitMovingCcw = 2;
inline constexpr int kUnitMovingCw = 3;
inline constexpr int kUnitOverride = 4;
inline constexpr int kUnitDestinationReport = 5;
inline constexpr int kUnitExecuting = 6;
inline constexpr int kUnitContinuous = 7;

struct StatusReply {
  std::optional<std::uint8_t> panStatus, tiltStatus, unitStatus;
  // Zoom 1, focus 1, zoom 2, focus 2.
  std::array<std::optional<std::uint8_t>, 4> lens;
  // Degrees; present when the whole pair and the unit status arrived.
  std::optional<std::array<float, 2>> angles;
  bool destinationReport = false;
  // The poll reply only: each camera's bytes, when its count was above 0 and any arrived.
  std::array<std::optional<std::vector<std::uint8_t>>, 2> camera;
};

// reply: opcode first, without LRC and ETX.
StatusReply decodeStatusReply(std::span<const std::uint8_t> reply);

// A camera's bytes as the reply display shows them: two upper-case hexadecimal
// digits a byte, separated by a space ("0A 41"), so that an answer can be read
// back byte by byte; or the characters of those
// codes in the Western single-byte code page the transmit boxes send in.
QString cameraReplyText(std::span<const std::uint8_t> bytes, bool hex);

}  // namespace vt
