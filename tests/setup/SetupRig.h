#pragma once
// The setup models on a link engine wired to the simulated unit in virtual
// time, and replies handed to the dispatch table as the receive handler does.

#include "FactorySettings.h"
#include "Housekeeping.h"
#include "IndexReadings.h"
#include "LinkFixtures.h"
#include "LinkRig.h"
#include "MotionProfile.h"
#include "UnitIdentity.h"

namespace vt::test {

struct SetupRig : LinkRig {
  bool armed = true;
  MotionProfile profile{link};
  UnitIdentity identity{link};
  Housekeeping housekeeping{link, [this] { return armed; }};
  IndexReadings readings{link};
  FactorySettings factory{link};

  // A good reply as RxBuf holds it after unstuffing: payload, LRC, ETX.
  void reply(const QString& payloadHex) {
    const std::vector<std::uint8_t> p = hex(payloadHex);
    RxBuffer rx{};
    std::copy(p.begin(), p.end(), rx.begin());
    rx[p.size()] = Calc_LRC(link.UnitID(), p);
    rx[p.size() + 1] = 0x03;
    link.dispatch().dispatch(rx, int(p.size()) + 2);
  }

  // The one-shot frames written, as the analyzer shows them.
  QStringList commandDumps() const {
    QStringList out;
    for (const SentFrame& f : sent)
      if (!f.poll) out << f.dump;
    return out;
  }
};

}  // namespace vt::test
