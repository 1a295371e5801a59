#pragma once
// Reading the fields of a reply in RxBuf. A reply shorter than its layout is
// not taken: the bytes past its end are left over from an earlier reply.

#include "Bytes.h"
#include "Reception.h"

namespace vt {

// True when the reply (length as dispatched: payload, LRC and ETX) carries
// at least n payload bytes, the opcode included.
constexpr bool replyHas(int length, int n) { return length - 2 >= n; }

inline int unsignedField(const RxBuffer& rx, std::size_t at) { return unsigned16(rx[at], rx[at + 1]); }
inline int signedField(const RxBuffer& rx, std::size_t at) { return signed16(rx[at], rx[at + 1]); }

}  // namespace vt
