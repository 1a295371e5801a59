#pragma once
// The unit's pan and tilt angle offsets, commands 0x80 and 0x82-0x85.

#include "LinkEngine.h"

namespace vt {

// GetOffsets: 85, no argument.
inline Payload GetOffsetsCommand() { return {0x85}; }

}  // namespace vt
