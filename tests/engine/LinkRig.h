#pragma once
// A link engine wired to the in-process simulated unit under virtual time,
// recording every frame written with the virtual time it went out.

#include "FrameWatch.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "SimPort.h"
#include "SimUnit.h"
#include "Task.h"

#include <QObject>
#include <QString>

#include <vector>

namespace vt::test {

struct SentFrame {
  qint64 atMs;
  std::uint8_t opcode;
  bool poll;
  QString dump;
};

struct LinkRig {
  ManualClock clock;
  sim::SimUnit unit{0};
  sim::SimPort port{clock, unit};
  LinkEngine link{clock};
  std::vector<SentFrame> sent;
  int receiveEvents = 0;
  TaskScope tasks;  // last: sequences go before the parts they use

  LinkRig() {
    link.setPort(&port);
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (e.tx) sent.push_back({clock.nowMs(), std::uint8_t(e.opcode), e.poll, e.dump()});
    });
    onReceived(link, [this] { ++receiveEvents; });
  }

  bool open(qint32 baud = 9600) { return link.openPort(PortConfig{QStringLiteral("sim"), baud}) >= 1; }

  // A sequence that takes the slot and sends one command. result: -1 until
  // the send has ended, then 1 when written, 0 when refused.
  Task sendOne(Payload payload, int& result) {
    SlotLease lease = co_await link.acquireSlot();
    result = (co_await lease.send(std::move(payload))) ? 1 : 0;
  }

  std::vector<std::uint8_t> opcodes(bool includePolls = false) const {
    std::vector<std::uint8_t> ops;
    for (const auto& f : sent)
      if (includePolls || !f.poll) ops.push_back(f.opcode);
    return ops;
  }
};

}  // namespace vt::test
