#pragma once
// The simulated unit's command handlers, one group a subsystem. A handler
// takes a command (opcode first, LRC removed), changes the unit's state and
// returns the reply payload, or nothing when the unit does not answer.

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bytes.h"
#include "SimState.h"

namespace vt::sim {

// Byte 1 of a get.
inline constexpr std::uint8_t kGet = 0x80;

class Command {
 public:
  explicit Command(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t opcode() const { return bytes_[0]; }
  // True when the command carries at least n bytes, the opcode included.
  bool has(std::size_t n) const { return bytes_.size() >= n; }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  bool isGet() const { return has(2) && bytes_[1] == kGet; }
  int angle(std::size_t at) const { return signed16(bytes_[at], bytes_[at + 1]); }
  std::uint16_t word(std::size_t at) const { return unsigned16(bytes_[at], bytes_[at + 1]); }
  std::span<const std::uint8_t> from(std::size_t at) const {
    return at < bytes_.size() ? bytes_.subspan(at) : std::span<const std::uint8_t>{};
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

struct Answer {
  std::vector<std::uint8_t> payload;  // opcode first, without LRC
  qint64 workUs = 0;  // time the unit spends on the command before it answers; it hears nothing meanwhile
};

using Reply = std::optional<Answer>;
using Handler = Reply (*)(SimState&, const Command&);
using HandlerTable = std::array<Handler, 256>;

void addDriveHandlers(HandlerTable& table);        // poll and moves
void addPositioningHandlers(HandlerTable& table);  // offsets, soft limits, presets
void addTourHandlers(HandlerTable& table);         // tour editing and execution
void addCameraHandlers(HandlerTable& table);       // camera ports, passthrough, video/power, lens
void addSetupHandlers(HandlerTable& table);        // motion profile, identity, housekeeping, factory

// --- helpers shared by the handlers ---

inline int clamp16(int v) { return std::clamp(v, -32768, 32767); }

inline void putAngle(std::vector<std::uint8_t>& out, int tenths) {
  const int v = clamp16(tenths);
  out.push_back(lowByte(v));
  out.push_back(highByte(v));
}

inline void putWord(std::vector<std::uint8_t>& out, int v) {
  out.push_back(lowByte(v));
  out.push_back(highByte(v));
}

// Angles as the unit reports them and takes them in commands.
// An inverted resolver reads every angle of its axis the other way round.
inline int reported(const Platform& p, Axis a, int mechanical) {
  return clamp16(p.resolverSign(a) * mechanical + p.offset[a]);
}
inline int mechanical(const Platform& p, Axis a, int reportedTenths) {
  return p.resolverSign(a) * (reportedTenths - p.offset[a]);
}

// A register of bytes behind one opcode: a get (byte 1 = 0x80) reads it, any
// other command with all the bytes writes them, each ANDed with mask. The
// answer is the opcode and the register. A short write is not answered.
Reply byteRegister(const Command& c, std::span<std::uint8_t> reg, std::uint8_t mask = 0xFF);

}  // namespace vt::sim
