#pragma once
// Byte-level helpers shared by every sender and reply owner: bit access,
// little-endian 16-bit fields and angle fields in tenths of a degree.

#include <cstdint>

namespace vt {

constexpr std::uint8_t SetBit(std::uint8_t value, int n) { return static_cast<std::uint8_t>(value | (1u << n)); }
constexpr std::uint8_t ClearBit(std::uint8_t value, int n) { return static_cast<std::uint8_t>(value & ~(1u << n)); }
constexpr bool BitIsSet(std::uint8_t value, int n) { return (value & (1u << n)) != 0; }

constexpr std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xFFu); }
constexpr std::uint8_t highByte(int v) { return static_cast<std::uint8_t>((static_cast<unsigned>(v) >> 8) & 0xFFu); }

// Signed 16-bit two's complement, low byte first.
constexpr std::int16_t signed16(std::uint8_t lo, std::uint8_t hi) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}
constexpr std::uint16_t unsigned16(std::uint8_t lo, std::uint8_t hi) {
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

// An angle field: tenths of a degree, signed 16-bit, held as single-precision degrees.
inline float decodeAngle(std::uint8_t lo, std::uint8_t hi) { return static_cast<float>(signed16(lo, hi)) / 10.0f; }

// Degrees to tenths, halfway values to the even tenth, saturated to the field's range.
std::int16_t encodeAngle(double degrees);

}  // namespace vt
