// Benchmark figures of the positioning sequences in virtual time against the
// in-process unit at 9600 baud: clearing and reloading the presets, and the
// offset change with the unit answering and with the unit silent. Each is
// printed next to its lower bound: the poll ticks it must wait for and, for
// the clear, the unit's own time.

#include "PositioningBench.h"

#include "ManualClock.h"
#include "Offsets.h"
#include "PresetTable.h"
#include "SimUnit.h"
#include "Station.h"

#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace vt::bench {

namespace {

struct Online {
  QTemporaryDir dir;
  ManualClock clock;
  std::unique_ptr<Station> station;
  bool ok = false;
  Online() {
    StationOptions o;
    o.simulate = true;
    o.settingsDir = dir.path();
    o.clock = &clock;
    station = std::make_unique<Station>(o);
    station->load();
    station->session().start();
    ok = clock.runUntil([this] { return station->tabsEnabled(); }, 60000);
  }
};

// Runs one operation from an online station; prints its virtual duration and returns false if it did not end.
bool measure(const char* what, qint64 boundMs, const std::function<void(Station&)>& setUp,
             const std::function<void(Station&)>& start, const std::function<bool(Station&)>& done) {
  Online on;
  if (!on.ok) {
    std::printf("%s: start-up did not complete\n", what);
    return false;
  }
  setUp(*on.station);
  const qint64 t0 = on.clock.nowMs();
  start(*on.station);
  if (!on.clock.runUntil([&] { return done(*on.station); }, 60000)) {
    std::printf("%s: did not end within 60 s\n", what);
    return false;
  }
  const qint64 took = on.clock.nowMs() - t0;
  std::printf("%s (virtual time): %lld ms; lower bound %lld ms\n", what, static_cast<long long>(took),
              static_cast<long long>(boundMs));
  return true;
}

void nothing(Station&) {}
void silence(Station& s) { s.simUnit().faults().silent = true; }
void alignToCenter(Station& s) { s.offsets().alignToCenter(); }
bool changeEnded(Station& s) { return !s.offsets().changing() && s.tabsEnabled(); }

}  // namespace

int positioningInVirtualTime() {
  // 32 reads a tick each and one idle tick; the clear first waits the 2.9 s the unit takes.
  const bool ok = measure(
                      "clear all presets and reload", 2900 + 33 * 100, nothing,
                      [](Station& s) { s.presets().clearAll(); }, [](Station& s) { return !s.presets().clearing(); }) &&
                  measure("offset change (align to center)", (1 + 4 + 33) * 100, nothing, alignToCenter, changeEnded) &&
                  measure("offset change, unit silent", (1 + 4 + 2) * 100, silence, alignToCenter, changeEnded);
  return ok ? 0 : 1;
}

}  // namespace vt::bench
