#include "Reception.h"

namespace vt {

bool Check_LRC(const RxBuffer& rxBuf, int k, std::uint8_t seed) {
  if (k < 0) return false;
  std::uint8_t x = seed;
  for (int i = 0; i <= k && i < kBufSize; ++i) x ^= rxBuf[static_cast<std::size_t>(i)];
  return x == 0;
}

namespace {

void token(std::string& dump, int b) {
  dump += hexByte(static_cast<std::uint8_t>(b));
  dump += ' ';
}

}  // namespace

RxResult receiveFrame(ByteSource& src, std::uint8_t unitId, RxBuffer& rxBuf) {
  RxResult r;
  const int a = src.BytesWaiting();
  if (a <= 0) return r;

  // ACK hunt among the bytes waiting now; an ACK that is the last of them fails too.
  int count = 0;
  bool ack = false;
  while (count < a) {
    const int b = src.ReadByte();
    ++count;
    if (b == ACK) {
      ack = true;
      break;
    }
  }
  if (!ack || count >= a) {
    r.outcome = RxOutcome::NoAck;
    src.DiscardInput();
    return r;
  }

  r.dump = "06 ";
  const int c = src.BytesWaiting();
  if (c <= 0) {
    r.outcome = RxOutcome::NothingAfterAck;
    src.DiscardInput();
    return r;
  }

  int address = src.ReadByte();
  if (address == ESC && c > 1) address = src.ReadByte() & 0x7F;
  r.address = address;
  token(r.dump, address);
  r.hasDump = true;

  int n = 0;
  int m = -1;
  bool overrun = false;
  for (;;) {
    const int e = src.BytesWaiting();
    if (e <= 0) break;
    m = src.ReadByte();
    int v = m;
    if (m == ESC && e > 1) v = src.ReadByte() & 0x7F;
    if (n < kBufSize) {
      rxBuf[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(v);
      token(r.dump, v);
      ++n;
    } else {
      // No room before the ETX: the rest of the frame is read and dropped.
      overrun = true;
    }
    if (m == ETX) break;
  }
  r.length = n;

  if (m != ETX) {
    r.outcome = RxOutcome::Incomplete;
    return r;
  }
  if (overrun) {
    r.outcome = RxOutcome::Overrun;
    return r;
  }
  r.outcome = Check_LRC(rxBuf, n - 2, unitId) ? RxOutcome::Good : RxOutcome::BadLrc;
  return r;
}

}  // namespace vt
