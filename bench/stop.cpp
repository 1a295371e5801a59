// Stop latency under a running preset reload, in real time: each round
// starts a reload of the 32 presets (the poll suspended while it runs),
// clicks StopBut at a random moment inside it, and times the click to the
// first poll written with bit 1 of CtrlFlags set. The worst case is the
// figure that counts: one poll period plus the poll's time on the wire.

#include "stop.h"

#include "LinkEngine.h"
#include "PresetTable.h"
#include "Station.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

double steadyMs() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1e3;
}

vt::Task reloadPresets(vt::Station& st, bool& done) {
  {
    vt::SlotLease lease = co_await st.link().acquireSlot();
    co_await st.presets().LoadPresets(lease);
  }
  done = true;
}

}  // namespace

int printStopLatency(QCoreApplication& app, vt::Station& st, QAbstractButton& stopButton, int stops) {
  std::vector<double> samples;
  std::minstd_rand rng(19);
  // A load takes 33 ticks; the click lands anywhere in its first 3 s.
  std::uniform_int_distribution<int> delay(0, 3000);
  int readsDuringStop = 0;  // preset reads written between the click and the stop's poll
  for (int i = 0; i < stops; ++i) {
    bool done = false, waiting = false;
    double t0 = 0;
    const auto c = QObject::connect(&st.link(), &vt::LinkEngine::frameEvent, [&](const vt::FrameEvent& e) {
      if (!waiting || !e.tx) return;
      if (!e.poll) {
        readsDuringStop += e.opcode == 0x40 ? 1 : 0;
        return;
      }
      if (!vt::BitIsSet(e.payload[1], vt::kFlagStop)) return;
      samples.push_back(steadyMs() - t0);
      waiting = false;
    });
    st.tasks().spawn(reloadPresets(st, done));
    QTimer::singleShot(delay(rng), &app, [&] {
      if (done) return;
      waiting = true;
      t0 = steadyMs();
      stopButton.click();
    });
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(10000);
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
      if ((done && !waiting) || !bound.isActive()) QCoreApplication::exit(0);
    });
    check.start();
    app.exec();
    QObject::disconnect(c);
  }
  if (samples.empty()) {
    std::printf("stop latency: no stop reached a poll\n");
    return 1;
  }
  std::sort(samples.begin(), samples.end());
  // The poll frame: STX, address, 8 payload bytes, LRC, ETX at ten bits a byte.
  const double wireMs = 12 * 10 * 1000.0 / 9600.0;
  std::printf(
      "stop latency under a running preset reload over %zu stops (StopBut click to the poll carrying the stop bit "
      "written to the pseudo-terminal): median %.3f ms, worst %.3f ms; goal: one poll period (100 ms) plus the "
      "poll's %.1f ms on the wire at 9600 baud; preset reads written between click and poll: %d\n",
      samples.size(), samples[samples.size() / 2], samples.back(), wireMs, readsDuringStop);
  return 0;
}
