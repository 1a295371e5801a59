#pragma once
// Loses or spoils the simulated unit's reply to one command in particular:
// when the station writes the n-th command that starts with the given bytes,
// the unit is told to drop (never send) or spoil (send with a wrong LRC) its
// next `count` replies to that opcode, the reply to that command first.

#include "FrameWatch.h"
#include "LinkEngine.h"
#include "SimUnit.h"

#include <QObject>

#include <algorithm>
#include <memory>

namespace vt::test {

enum class ReplyFault { Drop, Spoil };

inline void faultReplyTo(LinkEngine& link, sim::SimUnit& unit, Payload prefix, ReplyFault fault, int count = 1,
                         int occurrence = 1) {
  auto seen = std::make_shared<int>(0);
  onWritten(link, &link, [&link, &unit, prefix, fault, count, occurrence, seen](std::uint8_t, bool poll) {
    if (poll || !std::equal(prefix.begin(), prefix.end(), link.TxBuf().begin())) return;
    if (++*seen != occurrence) return;
    if (fault == ReplyFault::Drop)
      unit.dropReplies(prefix[0], count);
    else
      unit.spoilReplies(prefix[0], count);
  });
}

}  // namespace vt::test
