#pragma once
// The Western single-byte code page (Windows-1252): Latin-1 with printable
// characters (the euro sign, curly quotes, dashes, ...) in 0x80-0x9F. The
// five bytes it leaves unassigned there (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the control characters of the same number, so every byte has a
// character and comes back as the same byte.

#include <QChar>

#include <cstdint>
#include <optional>

namespace vt {

// The character of a byte.
QChar cp1252Char(std::uint8_t byte);

// The byte of a character; nothing when the code page has no code for it.
std::optional<std::uint8_t> cp1252Byte(char32_t c);

}  // namespace vt
