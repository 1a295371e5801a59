#pragma once
// Taking one reply frame out of the input buffer, step by step: ACK hunt,
// address, unstuffed body up to the raw ETX, then the LRC check seeded with
// the unit's address. Pure code over a ByteSource.

#include "Frame.h"
#include "PortCtl.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vt {

using RxBuffer = std::array<std::uint8_t, kBufSize>;

enum class RxOutcome {
  Empty,            // the event found nothing waiting
  NoAck,            // no ACK among the waiting bytes, or the ACK was the last of them
  NothingAfterAck,  // nothing waiting after the ACK
  Incomplete,       // the buffer ran dry before the ETX
  Overrun,          // the frame would not fit RxBuf before its ETX
  BadLrc,           // complete frame, LRC check failed
  Good,
};

struct RxResult {
  RxOutcome outcome = RxOutcome::Empty;
  int address = -1;      // address byte as read (unstuffed), -1 when none was read
  int length = 0;        // bytes stored in RxBuf: payload, LRC and ETX
  bool bytesSeen() const { return outcome != RxOutcome::Empty; }
};

// True when seed XOR rxBuf[0..k] is 0. With k below 0 there is no LRC byte and the check fails.
bool Check_LRC(const RxBuffer& rxBuf, int k, std::uint8_t seed);

RxResult receiveFrame(ByteSource& src, std::uint8_t unitId, RxBuffer& rxBuf);

// A reply's dump, everything from the address on: "06 01 9F 05 9B 03 ", the
// ACK, the address read and each byte stored (unstuffed), every token followed
// by a space. Empty when no address was read (address below 0).
std::string replyDump(int address, std::span<const std::uint8_t> stored);

}  // namespace vt
