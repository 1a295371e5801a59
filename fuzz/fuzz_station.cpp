// The whole station under the manual clock, its port fed from the input. Each
// step of the input is one of: raw bytes arriving, a well-formed reply of any
// opcode and payload length, the simulated unit's answer to what the station
// wrote, a clock step, a spurious receive event, an operator operation from
// the table in OperatorActions.cpp, or the device going away.
//
// Checked throughout: every frame dispatched passed its LRC, and no byte is
// read while none is waiting. When the input ends and the clock runs on, no
// sequence is left waiting and no command left queued, and Exit closes the port.

#include "BusScan.h"
#include "DispatchWatch.h"
#include "FeedPort.h"
#include "FuzzInput.h"
#include "Invariant.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "OperatorActions.h"
#include "Station.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace vt;
using vt::fuzz::check;

namespace {

enum Step { RawBytes, WellFormedReply, UnitAnswers, ClockStep, SpuriousEvent, Operator, DeviceGone, OpenFails, kSteps };

// VT_FUZZ_TRACE=1 prints each step of an input as it runs, to read a failing one.
const bool kTrace = std::getenv("VT_FUZZ_TRACE") != nullptr;
void trace(const char* what, long arg = -1) {
  if (kTrace) std::fprintf(stderr, arg < 0 ? "step %s\n" : "step %s %ld\n", what, arg);
}

void step(Station& st, fuzz::FeedPort& port, ManualClock& clock, fuzz::FuzzInput& in) {
  switch (in.byte() % kSteps) {
    case RawBytes: {
      const auto bytes = in.bytes(in.byte());
      trace("raw bytes", long(bytes.size()));
      port.arrive(bytes);
      break;
    }
    case WellFormedReply: {
      const std::uint8_t address = in.flag() ? in.byte() : st.link().UnitID();
      std::vector<std::uint8_t> payload{in.byte()};
      // Any length, RxBuf's 1001 bytes and beyond; the bytes the input lacks are zeros.
      const std::size_t length = in.u16() % 1100;
      const std::vector<std::uint8_t> given = in.bytes(std::min<std::size_t>(length, in.byte()));
      payload.insert(payload.end(), given.begin(), given.end());
      payload.resize(length + 1, 0);
      trace("reply of opcode", payload[0]);
      port.arrive(encodeReply(address, payload, address));
      break;
    }
    case UnitAnswers:
      trace("unit answers");
      port.answer();
      break;
    case ClockStep: {
      const qint64 ms = qint64(in.byte()) * 10;
      trace("clock ms", long(ms));
      clock.advanceMs(ms);
      break;
    }
    case SpuriousEvent:
      trace("spurious event");
      port.spuriousEvent();
      break;
    case Operator: {
      const auto actions = fuzz::operatorActions();
      const auto& action = actions[in.byte() % actions.size()];
      trace(action.name);
      action.run(st, in);
      break;
    }
    case DeviceGone:
      trace("device gone");
      port.lose();
      break;
    case OpenFails:
      trace("open fails");
      port.setOpenable(!in.flag());
      break;
  }
}

QString settingsDir() {
  static QTemporaryDir dir;
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input starts from a first run: no settings files.
  QFile::remove(QDir(settingsDir()).filePath(QStringLiteral("VANTELOR.BIN")));
  QFile::remove(QDir(settingsDir()).filePath(QStringLiteral("VANTELOR.INI")));
  QFile::remove(QDir(settingsDir()).filePath(QLatin1String(vt::kDefaultFrameLog)));

  fuzz::FuzzInput in({data, size});
  ManualClock clock;
  fuzz::FeedPort port(clock);
  StationOptions o;
  o.settingsDir = settingsDir();
  o.clock = &clock;
  o.port = &port;
  o.portLister = &fuzz::madeUpPorts;
  Station st(o);
  bool exited = false;
  QObject::connect(&st, &Station::exitFinished, [&] { exited = true; });
  const fuzz::DispatchWatch watch(st.link());
  if (kTrace) {
    QObject::connect(&st.session(), &LinkSession::stateChanged,
                     [&](SessionState s) { std::fprintf(stderr, "  %lld ms: session state %d\n", clock.nowMs(), int(s)); });
    QObject::connect(&st.session().busScan(), &BusScan::asked,
                     [&](int a) { std::fprintf(stderr, "  %lld ms: scan asks %d\n", clock.nowMs(), a); });
    QObject::connect(&st.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      std::fprintf(stderr, "  %lld ms: %s opcode %02x outcome %d\n", clock.nowMs(), e.tx ? "TX" : "RX", e.opcode,
                   int(e.outcome));
    });
  }
  st.load();

  while (!in.empty()) {
    step(st, port, clock, in);
    check(watch.fault() == nullptr, watch.fault());
    check(port.readsWhenEmpty() == 0, "a byte was read while none was waiting");
  }

  // The input has ended: with nothing more arriving, every wait must end by its own bound.
  const bool settled =
      clock.runUntil([&] { return st.tasks().running() == 0 && st.link().queuedOwners() == 0; }, 10 * 60 * 1000);
  if (!settled && kTrace)
    std::fprintf(stderr, "left: session state %d, scan %s, %zu tasks, %zu queued, port %s\n", int(st.session().state()),
                 st.session().busScan().running() ? "running" : "idle", st.tasks().running(), st.link().queuedOwners(),
                 st.link().portIsOpen() ? "open" : "closed");
  check(settled, "a wait or a queued command was left pending after the input ended and the clock ran out");
  if (!exited) {
    st.session().exit();
    check(clock.runUntil([&] { return exited; }, 10000), "Exit did not finish");
  }
  check(!st.link().portIsOpen(), "the port is still open after Exit");
  return 0;
}
