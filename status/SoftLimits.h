#pragma once
// The four soft limits of the unit (0 CW, 1 CCW, 2 up, 3 down), command 0x81.

#include "LinkEngine.h"

namespace vt {

// Reads one soft limit: 81, index with bit 7 set.
inline Payload GetSoftLimitCommand(int index) { return {0x81, static_cast<std::uint8_t>((index & 3) | 0x80)}; }

}  // namespace vt
