#include "WireDecode.h"

#include "Frame.h"
#include "Reception.h"

#include <algorithm>
#include <memory>

namespace vt {

namespace {

// The bytes of a log line as a port's input.
class BytesSource final : public ByteSource {
 public:
  explicit BytesSource(const QByteArray& bytes) : bytes_(bytes) {}
  int BytesWaiting() override { return int(bytes_.size() - pos_); }
  // Past the end it yields 0, so reading too far never leaves the array.
  int ReadByte() override { return pos_ < bytes_.size() ? std::uint8_t(bytes_[pos_++]) : 0; }
  void DiscardInput() override { pos_ = bytes_.size(); }

 private:
  // Held by reference: the array must outlive the source.
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

FrameEvent command(const QByteArray& wire) {
  FrameEvent e;
  e.tx = true;
  std::vector<std::uint8_t> body;  // address, payload, LRC
  qsizetype i = wire.startsWith(char(STX)) ? 1 : 0;
  for (; i < wire.size() && std::uint8_t(wire[i]) != ETX; ++i) {
    std::uint8_t b = std::uint8_t(wire[i]);
    if (b == ESC && i + 1 < wire.size() && std::uint8_t(wire[i + 1]) != ETX) b = std::uint8_t(wire[++i]) & 0x7F;
    body.push_back(b);
  }
  if (body.empty()) return e;
  e.address = body.front();
  // No command the station writes holds more than the receive buffer; the
  // bytes of a longer one (a log's made-up line) stay in the wire bytes only.
  if (body.size() >= 2) {
    e.payload.assign(body.begin() + 1, body.begin() + 1 + std::min<std::ptrdiff_t>(body.size() - 2, kBufSize));
    e.tail[0] = body.back();
    e.tailSize = 1;
  }
  if (!e.payload.empty()) e.opcode = e.payload.front();
  return e;
}

FrameEvent reply(const QByteArray& wire, int unitAddress) {
  FrameEvent e;
  e.tx = false;
  e.wire = wire;
  BytesSource src(wire);
  auto rx = std::make_unique<RxBuffer>();
  // The reply's own address seeds the check when the caller names none.
  int seed = unitAddress;
  if (seed < 0) {
    BytesSource peek(wire);
    RxBuffer scratch{};
    seed = std::max(0, receiveFrame(peek, 0, scratch).address);
  }
  const RxResult r = receiveFrame(src, std::uint8_t(seed), *rx);
  e.address = r.address;
  e.outcome = replyOutcome(r, *rx, seed);
  setReplyBytes(e, r, *rx);
  return e;
}

}  // namespace

FrameOutcome replyOutcome(const RxResult& r, const RxBuffer& rx, int unitAddress) {
  switch (r.outcome) {
    case RxOutcome::Good:
      return FrameOutcome::Good;
    case RxOutcome::Overrun:
      return FrameOutcome::Overrun;
    case RxOutcome::BadLrc:
      // Another unit's reply holds its LRC under its own address.
      return r.address >= 0 && r.address != unitAddress && Check_LRC(rx, r.length - 2, std::uint8_t(r.address))
                 ? FrameOutcome::WrongAddress
                 : FrameOutcome::BadLrc;
    default:
      return FrameOutcome::Noise;
  }
}

void setReplyBytes(FrameEvent& e, const RxResult& r, const RxBuffer& rx) {
  e.payload.clear();
  e.tailSize = 0;
  if (r.address < 0) return;
  const bool complete = r.outcome == RxOutcome::Good || r.outcome == RxOutcome::BadLrc;
  const int stored = std::clamp(r.length, 0, kBufSize);
  const int n = std::clamp(complete ? stored - 2 : stored, 0, kBufSize);
  e.payload.assign(rx.begin(), rx.begin() + n);
  for (int i = n; i < stored; ++i) e.tail[std::size_t(e.tailSize++)] = rx[std::size_t(i)];
  if (!e.payload.empty()) e.opcode = e.payload.front();
}

FrameEvent frameFromWire(bool tx, const QByteArray& wire, int unitAddress) {
  FrameEvent e = tx ? command(wire) : reply(wire, unitAddress);
  e.wire = wire;
  return e;
}

}  // namespace vt
