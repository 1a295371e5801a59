// Benchmark of the link (not a test): prints the poll rhythm and the CPU time
// of the station against the simulated unit on a pseudo-terminal in real
// time, and the start-up duration in virtual time next to its lower bound.

#include "LinkEngine.h"
#include "ManualClock.h"
#include "PositioningBench.h"
#include "Station.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <memory>
#include <vector>

using namespace vt;

namespace {

struct CpuMs {
  double user = 0, system = 0;
  double total() const { return user + system; }
};

CpuMs cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {double(u.ru_utime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec) / 1e3,
          double(u.ru_stime.tv_sec) * 1e3 + double(u.ru_stime.tv_usec) / 1e3};
}

double steadyMs() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1e3;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  const auto i = std::size_t(std::ceil(p * double(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

// Start-up against the in-process unit at 9600 baud, in virtual time.
int startupInVirtualTime() {
  QTemporaryDir dir;
  ManualClock clock;
  StationOptions o;
  o.simulate = true;
  o.settingsDir = dir.path();
  o.clock = &clock;
  Station st(o);
  st.load();
  int commands = 0;
  QObject::connect(&st.link(), &LinkEngine::frameWritten, [&](std::uint8_t, bool poll) { commands += poll ? 0 : 1; });
  const qint64 t0 = clock.nowMs();
  st.startClicked();
  if (!clock.runUntil([&] { return st.tabsEnabled(); }, 60000)) {
    std::printf("start-up did not complete\n");
    return 1;
  }
  const qint64 took = clock.nowMs() - t0;
  const qint64 bound = qint64(commands) * 100;
  std::printf(
      "start-up (virtual time, 9600 baud): %lld ms for %d one-shot commands; lower bound %lld ms; ratio %.3f "
      "(target <= 1.05)\n",
      static_cast<long long>(took), commands, static_cast<long long>(bound), double(took) / double(bound));
  return 0;
}

// What a bare 100 ms timer costs this process on this machine, and how
// evenly it ticks: the floor under the figures of the station's poll (each
// wake-up of a process costs, and the system's timer jitter shows in every period).
struct IdleTimerFigures {
  double cpuMsPerSecond = 0;
  double p99DeviationMs = 0;
};

IdleTimerFigures idleTimerFigures(QCoreApplication& app) {
  constexpr int kTicks = 50;
  QTimer t;
  t.setTimerType(Qt::PreciseTimer);
  t.setInterval(100);
  std::vector<double> ticks;
  CpuMs start;
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (ticks.empty()) start = cpuMs();
    ticks.push_back(steadyMs());
    if (int(ticks.size()) > kTicks) app.quit();
  });
  t.start();
  app.exec();
  std::vector<double> deviations;
  for (std::size_t i = 1; i < ticks.size(); ++i) deviations.push_back(std::fabs(ticks[i] - ticks[i - 1] - 100.0));
  return {(cpuMs().total() - start.total()) / (double(kTicks) / 10.0), percentile(deviations, 0.99)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Measures the poll rhythm, CPU use and start-up time of the station."));
  p.addHelpOption();
  QCommandLineOption polls(QStringLiteral("polls"), QStringLiteral("Polls to measure (default 300)."),
                           QStringLiteral("N"), QStringLiteral("300"));
  QCommandLineOption simBin(QStringLiteral("sim"), QStringLiteral("Path of vantelor-sim."), QStringLiteral("PATH"),
                            QDir(app.applicationDirPath()).filePath(QStringLiteral("../sim/vantelor-sim")));
  p.addOption(polls);
  p.addOption(simBin);
  p.process(app);
  const int wanted = std::max(10, p.value(polls).toInt());

  if (int rc = startupInVirtualTime()) return rc;
  if (int rc = vt::bench::positioningInVirtualTime()) return rc;
  const IdleTimerFigures idle = idleTimerFigures(app);

  QProcess sim;
  sim.start(p.value(simBin), {});
  if (!sim.waitForStarted(5000)) {
    std::printf("cannot start %s\n", qPrintable(p.value(simBin)));
    return 1;
  }
  while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
  }
  const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

  QTemporaryDir dir;
  StationOptions o;
  o.portDevice = device;
  o.settingsDir = dir.path();
  Station st(o);
  st.load();

  std::vector<double> pollTimes;
  CpuMs cpuStart;
  double wallStart = 0;
  bool measuring = false;
  QObject::connect(&st.link(), &LinkEngine::frameWritten, [&](std::uint8_t, bool poll) {
    if (!poll || !measuring) return;
    const double now = steadyMs();
    if (pollTimes.empty()) {
      cpuStart = cpuMs();
      wallStart = now;
    }
    pollTimes.push_back(now);
    if (int(pollTimes.size()) > wanted) app.quit();
  });
  QObject::connect(&st, &Station::changed, [&] {
    if (st.tabsEnabled() && !measuring) {
      measuring = true;
      std::printf("connected to %s; measuring %d polls...\n", qPrintable(device), wanted);
      std::fflush(stdout);
    }
  });
  QTimer::singleShot(0, [&] { st.startClicked(); });
  QTimer::singleShot((wanted + 200) * 100, [&] { app.quit(); });
  app.exec();
  const CpuMs cpuEnd = cpuMs();
  const double wall = pollTimes.empty() ? 0 : pollTimes.back() - wallStart;
  sim.kill();
  sim.waitForFinished(2000);

  if (pollTimes.size() < 3) {
    std::printf("no polls measured\n");
    return 1;
  }
  std::vector<double> periods, deviations;
  for (std::size_t i = 1; i < pollTimes.size(); ++i) {
    periods.push_back(pollTimes[i] - pollTimes[i - 1]);
    deviations.push_back(std::fabs(periods.back() - 100.0));
  }
  std::printf(
      "poll period over %zu polls (real time, pseudo-terminal): median %.3f ms, p99 deviation from 100 ms "
      "%.3f ms (target <= 2), max deviation %.3f ms\n",
      periods.size(), percentile(periods, 0.5), percentile(deviations, 0.99),
      *std::max_element(deviations.begin(), deviations.end()));
  const double seconds = wall / 1000.0;
  std::printf("station CPU while polling: %.3f ms per second (user %.3f, system %.3f; target <= 2)\n",
              (cpuEnd.total() - cpuStart.total()) / seconds, (cpuEnd.user - cpuStart.user) / seconds,
              (cpuEnd.system - cpuStart.system) / seconds);
  std::printf(
      "for reference, a bare 100 ms timer in this process: %.3f ms CPU per second, p99 deviation %.3f ms "
      "(a poll cycle wakes the station twice: the tick and the answer)\n",
      idle.cpuMsPerSecond, idle.p99DeviationMs);
  return 0;
}
