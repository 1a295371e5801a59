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

struct Unstuffed {
  int raw;    // the byte as it came, or the delimiter that ended an escape
  int value;  // the byte it stands for
};

// One byte of the address or the body: ESC and the byte after it stand for
// that byte with bit 7 cleared. A raw ACK or ETX right after an ESC is no
// stuffed value (those have bit 7 set): the ESC was noise, the delimiter acts.
// An ESC that is the last waiting byte stands for itself.
Unstuffed readUnstuffed(ByteSource& src, int waiting) {
  const int m = src.ReadByte();
  if (m != ESC || waiting <= 1) return {m, m};
  const int next = src.ReadByte();
  if (next == ACK || next == ETX) return {next, next};
  return {m, next & 0x7F};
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

  // A raw ACK is only ever the start of a frame (inside one it travels
  // stuffed), so one met after the address has begun means that what came
  // before it was the remains of a frame the line spoilt: the frame starts over
  // there, and the first clean frame after a burst is taken.
  int n = 0;
  int m = -1;
  bool overrun = false;
  for (bool restart = true; restart;) {
    restart = false;
    r.address = -1;
    n = 0;
    m = -1;
    overrun = false;
    const int c = src.BytesWaiting();
    if (c <= 0) {
      r.outcome = RxOutcome::NothingAfterAck;
      src.DiscardInput();
      return r;
    }
    const Unstuffed address = readUnstuffed(src, c);
    if (address.raw == ACK) {
      restart = true;
      continue;
    }
    r.address = address.value;

    for (;;) {
      const int e = src.BytesWaiting();
      if (e <= 0) break;
      const Unstuffed u = readUnstuffed(src, e);
      m = u.raw;
      if (m == ACK) {
        restart = true;
        break;
      }
      if (n < kBufSize) {
        rxBuf[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(u.value);
        ++n;
      } else {
        // No room before the ETX: the rest of the frame is read and dropped.
        overrun = true;
      }
      if (m == ETX) break;
    }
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

std::string replyDump(int address, std::span<const std::uint8_t> stored) {
  if (address < 0) return {};
  std::string dump;
  dump.reserve(stored.size() * 3 + 6);
  token(dump, ACK);
  token(dump, address);
  for (std::uint8_t b : stored) token(dump, b);
  return dump;
}

}  // namespace vt
