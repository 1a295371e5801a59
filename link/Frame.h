#pragma once
// Command frames as pure functions: LRC, byte stuffing, wire bytes and the
// analyzer's dump text. No I/O and no event loop here.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t ETX = 0x03;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t ESC = 0x1B;

// Size of the transmit and receive buffers (indices 0-1000).
inline constexpr int kBufSize = 1001;

// True for the five values that travel as ESC, value | 0x80.
constexpr bool isReserved(std::uint8_t b) { return b == STX || b == ETX || b == ACK || b == NAK || b == ESC; }

// XOR of the seed (the address sent) and every payload byte.
std::uint8_t Calc_LRC(std::uint8_t seed, std::span<const std::uint8_t> payload);

// Appends b to out, stuffed when reserved.
void stuffInto(std::vector<std::uint8_t>& out, std::uint8_t b);

// How stuffed payload bytes appear in a command's dump: one-shot commands show
// the unstuffed value after 1B, polls show the byte as it went out on the wire.
enum class DumpStyle { OneShot, Poll };

struct EncodedFrame {
  std::vector<std::uint8_t> wire;  // STX ... ETX as written to the port
  std::string dump;                // "02 01 31 ... 03", no trailing space
};

// A command's wire bytes: STX, the address and payloadWithLrc (the opcode,
// its arguments and the LRC last) stuffed, ETX.
std::vector<std::uint8_t> commandWire(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc);

// A command's dump: "02 01 31 ... 03", one token a byte, no trailing space.
std::string commandDump(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc, DumpStyle style);

// Both at once.
EncodedFrame encodeCommand(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc, DumpStyle style);

// Frames a reply the way a unit sends it: ACK, address, payload, LRC, ETX.
// The LRC is computed from lrcSeed, normally the address itself.
std::vector<std::uint8_t> encodeReply(std::uint8_t address, std::span<const std::uint8_t> payload,
                                      std::uint8_t lrcSeed);

// Two upper-case hex digits.
std::string hexByte(std::uint8_t b);

}  // namespace vt
