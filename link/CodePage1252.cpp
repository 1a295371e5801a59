/*
 * Translates between bytes and characters with a table for 0x80-0x9F; outside that range byte and
 * code point are equal.
 */
#include "CodePage1252.h"

#include <array>

namespace vt {

namespace {

// 0x80-0x9F; the unassigned bytes keep their Latin-1 value.
constexpr std::array<char16_t, 32> kHigh{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool inHighRange(char32_t c) { return c >= 0x80 && c < 0xA0; }

}  // namespace

QChar cp1252Char(std::uint8_t byte) { return inHighRange(byte) ? QChar(kHigh[byte - 0x80]) : QChar(byte); }

std::optional<std::uint8_t> cp1252Byte(char32_t c) {
  if (c <= 0xFF && !inHighRange(c)) return static_cast<std::uint8_t>(c);
  // Code points 0x80-0x9F are searched too: 0x81 sits at index 1 and returns 0x81, 0x20AC at index
  // 0 returns 0x80, but 0x80 itself is in no entry and gives nothing.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  return std::nullopt;
}

}  // namespace vt
