#pragma once
// A station that talks to its in-process simulated unit in virtual time, with
// its settings in a temporary folder. Rigs of station tests build on it.

#include "ManualClock.h"
#include "Station.h"

#include <QTemporaryDir>

#include <memory>

namespace vt::test {

struct SimStation {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;

  explicit SimStation(StationOptions o = {}) {
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    station = std::make_unique<Station>(o);
  }
};

}  // namespace vt::test
