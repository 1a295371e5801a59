#pragma once
// A jog model on a link engine of its own, in virtual time, with no port.

#include "JogModel.h"
#include "LinkEngine.h"
#include "ManualClock.h"

namespace vt::test {

struct JogRig {
  ManualClock clock;
  LinkEngine link{clock};
  JogModel jog{link};
  const JogBytes& bytes() const { return link.jog(); }
};

}  // namespace vt::test
