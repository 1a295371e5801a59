#pragma once
// Watches every frame the station dispatches and checks it on its own: the
// frame ends in its ETX and its LRC, seeded with the address the station held
// when it arrived, holds. The length comes from the frame's dump (ACK, address,
// then every stored byte); the check is made when the frame's event follows
// its dispatch. Keeps the last payload dispatched, for comparison with what
// the unit sent.

#include "LinkEngine.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace vt::fuzz {

class DispatchWatch {
 public:
  // Registers last among the after-reply routines, so it sees what every subsystem has done.
  explicit DispatchWatch(LinkEngine& link) : link_(link) {
    QObject::connect(&link_, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (!e.tx && std::exchange(checkDue_, false)) check(e.dump());
    });
    link_.dispatch().addAfterReply([this] {
      ++dispatched_;
      checkDue_ = true;
      unitId_ = link_.UnitID();
    });
  }

  // A broken frame was dispatched: what was wrong with it, else nullptr.
  const char* fault() const { return fault_; }
  std::uint64_t dispatched() const { return dispatched_; }
  // Opcode and data bytes of the last frame dispatched (no LRC, no ETX).
  const std::vector<std::uint8_t>& lastPayload() const { return payload_; }

 private:
  void check(const QString& dump) {
    const int length = int(dump.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()) - 2;
    if (length < 2 || length > kBufSize) {
      fault_ = "a dispatched frame has no room for opcode and LRC, or overran RxBuf";
      return;
    }
    const RxBuffer& rx = link_.RxBuf();
    if (rx[std::size_t(length - 1)] != 0x03) fault_ = "a dispatched frame does not end in its ETX";
    std::uint8_t x = unitId_;
    for (int i = 0; i < length - 1; ++i) x ^= rx[std::size_t(i)];
    if (x != 0) fault_ = "a frame whose LRC fails was dispatched";
    payload_.assign(rx.begin(), rx.begin() + (length - 2));
  }

  LinkEngine& link_;
  bool checkDue_ = false;  // a frame was dispatched; its event is still to come
  std::uint8_t unitId_ = 0;
  const char* fault_ = nullptr;
  std::uint64_t dispatched_ = 0;
  std::vector<std::uint8_t> payload_;
};

}  // namespace vt::fuzz
