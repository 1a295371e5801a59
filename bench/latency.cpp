// Jog and Stop latency, fast link off and on, in real time: each sample acts
// at a random moment against the poll rhythm (a press on the pad at a spot
// with a new pan byte, or a click on StopBut) and times it to the first poll
// written with what it asked for. The physical floor on top of it is the
// poll's own time on the wire.

#include "latency.h"

#include "JogBytes.h"
#include "LinkEngine.h"
#include "Station.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

double steadyMs() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1e3;
}

void sendMouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// One kind of action: act(i) does the i-th and returns the test a poll's
// payload must pass to carry it; settle() undoes it once carried.
struct Action {
  std::function<std::function<bool(const std::uint8_t* tx)>(int)> act;
  std::function<void()> settle;
};

// `samples` actions, each 50-249 ms after the last one was carried, timed to
// the first poll written that carries it.
std::vector<double> latencies(QCoreApplication& app, vt::LinkEngine& link, const Action& a, int samples) {
  std::vector<double> out;
  std::minstd_rand rng(27);
  std::uniform_int_distribution<int> delay(0, 199);
  std::function<bool(const std::uint8_t*)> carried;
  double t0 = 0;
  int done = 0;
  QTimer next;
  next.setSingleShot(true);
  const auto fire = [&] {
    t0 = steadyMs();
    carried = a.act(done);
  };
  QObject::connect(&next, &QTimer::timeout, fire);
  const auto c = QObject::connect(&link, &vt::LinkEngine::frameEvent, [&](const vt::FrameEvent& e) {
    if (!e.tx || !e.poll || !carried || !carried(e.payload.data())) return;
    out.push_back(steadyMs() - t0);
    carried = nullptr;
    if (a.settle) a.settle();
    if (++done >= samples)
      QCoreApplication::exit(0);
    else
      next.start(50 + delay(rng));
  });
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(0); });
  bound.start(samples * 1000 + 5000);
  QTimer::singleShot(0, &app, fire);
  app.exec();
  QObject::disconnect(c);
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool printRow(const char* what, bool fast, const std::vector<double>& v, int wanted) {
  if (v.empty()) {
    std::printf("  %-5s fast link %-3s: none of %d reached a poll\n", what, fast ? "on" : "off", wanted);
    return false;
  }
  std::printf("  %-5s fast link %-3s: median %7.3f ms, worst %7.3f ms over %zu%s\n", what, fast ? "on" : "off",
              median(v), *std::max_element(v.begin(), v.end()), v.size(),
              fast ? " (goal: median < 25, worst < 40)" : "");
  return int(v.size()) == wanted;
}

}  // namespace

int printJogAndStopLatency(QCoreApplication& app, vt::Station& st, QWidget& pad, QAbstractButton& stopButton,
                           int samples) {
  vt::LinkEngine& link = st.link();
  const bool wasFast = link.fastLink();
  const Action jog{[&](int i) {
                     // Alternate between two spots, so that every press asks for a new pan byte.
                     const QPointF at(i % 2 ? 100 : 90, 60);
                     const std::uint8_t want = vt::padBytes(at.x(), at.y()).pan;
                     sendMouse(pad, QEvent::MouseButtonPress, at, Qt::LeftButton);
                     return [want](const std::uint8_t* tx) { return tx[2] == want; };
                   },
                   [&] { sendMouse(pad, QEvent::MouseButtonRelease, QPointF(90, 60), Qt::NoButton); }};
  const Action stop{[&](int) {
                      stopButton.click();
                      return [](const std::uint8_t* tx) { return vt::BitIsSet(tx[1], vt::kFlagStop); };
                    },
                    {}};
  const double wireMs = 12 * 10 * 1000.0 / 9600.0;
  std::printf(
      "jog and stop latency (real time, 9600 baud, independent unit on a pseudo-terminal; press on JogBox / click "
      "on StopBut to the poll carrying it written to the port; add the poll's %.1f ms on the wire):\n",
      wireMs);
  bool ok = true;
  for (const bool fast : {false, true}) {
    link.setFastLink(fast);
    ok = printRow("jog", fast, latencies(app, link, jog, samples), samples) && ok;
    ok = printRow("stop", fast, latencies(app, link, stop, samples), samples) && ok;
  }
  std::fflush(stdout);
  link.setFastLink(wasFast);
  return ok ? 0 : 1;
}
