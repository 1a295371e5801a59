#pragma once
// A station talking to a device (a pseudo-terminal), its settings in dir.

#include "Station.h"

#include <memory>

namespace vt::test {

inline std::unique_ptr<Station> stationOn(const QString& device, const QString& dir) {
  StationOptions o;
  o.portDevice = device;
  o.settingsDir = dir;
  auto s = std::make_unique<Station>(o);
  s->load();
  return s;
}

}  // namespace vt::test
