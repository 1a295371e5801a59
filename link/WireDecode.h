#pragma once
// A frame's story told again from its wire bytes alone, as a frame log keeps
// them: a command is unstuffed between its STX and ETX, a reply goes through
// the reception algorithm. Time, latency and the poll mark are the caller's.

#include "FrameEvent.h"
#include "Reception.h"

#include <QByteArray>

namespace vt {

// What one receive event took in: its outcome (never Late: that is the
// link's to tell), and the bytes it stored, into e: the payload (opcode
// first, without LRC and ETX for a complete frame), the opcode and the tail.
// unitAddress is the address whose LRC the reception checked.
FrameOutcome replyOutcome(const RxResult& r, const RxBuffer& rx, int unitAddress);
void setReplyBytes(FrameEvent& e, const RxResult& r, const RxBuffer& rx);

// unitAddress: the address a reply should come from (its LRC is checked with
// it); -1 to take the reply's own address, as for an answer to a broadcast.
FrameEvent frameFromWire(bool tx, const QByteArray& wire, int unitAddress);

}  // namespace vt
