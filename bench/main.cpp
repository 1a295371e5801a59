// Benchmark of the station (not a test): prints the poll rhythm and the CPU
// time of the station against the simulated unit on a pseudo-terminal in real
// time, for the link alone, with the main window shown (offscreen) while the
// platform stands and while it is jogged, each against a bare poller (a 100 ms
// timer that writes a poll to the same pseudo-terminal and reads its answer,
// nothing else) run before them, and against the same bare poller polling
// beside each phase at the same time (beside_poller.cpp), the jog and Stop
// latency with the fast link off and on
// (latency.cpp), and the start-up
// duration in virtual time next to its lower bound and its wire time, with
// and without the fast link, the figures of the
// station on a noisy line (noise.cpp), and the time from a camera command's
// TX to its answer in the reply line, the cost of the replug watch
// (replug.cpp), of the gamepad timer (gamepad.cpp) and of the protocol
// analyzer (analyzer.cpp), and the stop latency under a running preset
// reload (stop.cpp).

#include "CameraTransmit.h"
#include "FactoryPassword.h"
#include "JogBytes.h"
#include "LinkEngine.h"
#include "MainWindow.h"
#include "ManualClock.h"
#include "PositioningBench.h"
#include "SimUnit.h"
#include "Station.h"
#include "StatusModel.h"
#include "Frame.h"
#include "analyzer.h"
#include "beside_poller.h"
#include "gamepad.h"
#include "latency.h"
#include "noise.h"
#include "replug.h"
#include "stop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <random>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace vt;

namespace {

// The event loop of each phase ends with exit(), not quit(): a graphical
// application's quit() first asks the windows to close, and closing the main
// window means Exit.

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

using bench::BesidePoller;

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

// Start-up against the in-process unit at 9600 baud, in virtual time, with
// the fast link off (one command a poll tick) and on. Beside each: its lower
// bound with one command a tick, and the wire time of every byte that crossed
// the line meanwhile (commands, polls and replies, ten bits a byte).
int startupInVirtualTime(bool fast) {
  QTemporaryDir dir;
  ManualClock clock;
  StationOptions o;
  o.simulate = true;
  o.settingsDir = dir.path();
  o.clock = &clock;
  o.fastLink = fast;
  Station st(o);
  st.load();
  int commands = 0;
  qint64 wireBytes = 0;
  QObject::connect(&st.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    commands += e.tx && !e.poll ? 1 : 0;
    wireBytes += e.wire.size();
  });
  const qint64 t0 = clock.nowMs();
  st.session().start();
  if (!clock.runUntil([&] { return st.tabsEnabled(); }, 60000)) {
    std::printf("start-up did not complete\n");
    return 1;
  }
  const qint64 took = clock.nowMs() - t0;
  const qint64 bound = qint64(commands) * 100;
  const double wireMs = double(wireBytes) * 10.0 * 1000.0 / 9600.0;
  std::printf(
      "start-up (virtual time, 9600 baud, fast link %s): %lld ms for %d one-shot commands; one a tick %lld ms "
      "(ratio %.3f%s); wire time %.0f ms for %lld bytes (ratio %.3f%s)\n",
      fast ? "on" : "off", static_cast<long long>(took), commands, static_cast<long long>(bound),
      double(took) / double(bound), fast ? "" : ", target <= 1.05", wireMs, static_cast<long long>(wireBytes),
      double(took) / wireMs, fast ? ", target <= 1.3" : "");
  return 0;
}

// From TX 1 to the simulated camera's answer in RXLabel(0), in virtual time,
// for a few response timeouts of the camera port: the answer waits for the
// timeout of quiet in the unit, then for the next poll.
int cameraAnswerInVirtualTime() {
  QTemporaryDir dir;
  ManualClock clock;
  StationOptions o;
  o.simulate = true;
  o.settingsDir = dir.path();
  o.clock = &clock;
  Station st(o);
  st.load();
  st.session().start();
  if (!clock.runUntil([&] { return st.tabsEnabled(); }, 60000)) {
    std::printf("start-up did not complete\n");
    return 1;
  }
  clock.advanceMs(500);
  const QString answer = QStringLiteral("90 41 FF 90 51 FF");
  for (const int steps : {1, 10, 100}) {
    st.simUnit().state().cameras.timeouts = {std::uint8_t(steps), std::uint8_t(steps)};
    std::vector<qint64> took;
    for (int i = 0; i < 20; ++i) {
      clock.advanceMs(1 + 7 * i);  // a different phase against the poll each time
      st.status().clearCameraReply(0);
      st.cameraTransmit().putCommand(0, true, QStringLiteral("81 01 04 07 00 FF"));
      const qint64 t0 = clock.nowMs();
      st.cameraTransmit().transmit(0);
      if (!clock.runUntil([&] { return st.status().cameraReplyText(0) == answer; }, 5000)) {
        std::printf("the camera's answer did not arrive\n");
        return 1;
      }
      took.push_back(clock.nowMs() - t0);
    }
    std::sort(took.begin(), took.end());
    std::printf("camera answer (virtual time, 9600 baud, response timeout %d ms): TX to reply line %lld-%lld ms\n",
                steps * 9, static_cast<long long>(took.front()), static_cast<long long>(took.back()));
  }
  return 0;
}

// What a bare poller costs this process on this machine, and how evenly it
// polls: a 100 ms timer that writes a poll to the unit's pseudo-terminal
// through a serial port and reads the answer, nothing else. The floor under
// the station's figures: what any program that polls the unit pays.
struct BarePollerFigures {
  double cpuMsPerSecond = 0;
  double p99DeviationMs = 0;
  int answers = 0;
};

// The phases are functions of their own, kept out of line and apart (the
// three station phases have the same body, which the compiler would otherwise
// fold into one), so that an instruction profile can count each alone, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*standingPhase*' vantelor-bench --cpu-only
// counts the instructions of the standing phase (barePollerPhase, linkOnlyPhase, joggingPhase likewise).
#if defined(__clang__)
#define VT_PHASE __attribute__((noinline))
#else
#define VT_PHASE __attribute__((noipa))
#endif
VT_PHASE BarePollerFigures barePollerPhase(QCoreApplication& app, const QString& device, int polls) {
  QSerialPort port(device);
  port.setBaudRate(9600);
  if (!port.open(QIODevice::ReadWrite)) return {};
  const std::uint8_t address = 0;
  std::vector<std::uint8_t> payload{0x31, 0, 0, 0, 0, 0, 0, 0};
  payload.push_back(Calc_LRC(address, payload));
  const std::vector<std::uint8_t> poll = commandWire(address, payload);
  BarePollerFigures f;
  QObject::connect(&port, &QSerialPort::readyRead, [&] {
    const QByteArray bytes = port.readAll();
    f.answers += int(bytes.count(char(0x03)));
  });
  QTimer t;
  t.setTimerType(Qt::PreciseTimer);
  t.setInterval(100);
  std::vector<double> ticks;
  CpuMs start, end;
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (ticks.empty()) start = cpuMs();
    ticks.push_back(steadyMs());
    if (int(ticks.size()) > polls) {
      end = cpuMs();
      QCoreApplication::exit(0);
      return;
    }
    port.write(reinterpret_cast<const char*>(poll.data()), qint64(poll.size()));
  });
  t.start();
  app.exec();
  port.close();
  std::vector<double> deviations;
  for (std::size_t i = 1; i < ticks.size(); ++i) deviations.push_back(std::fabs(ticks[i] - ticks[i - 1] - 100.0));
  f.cpuMsPerSecond = (end.total() - start.total()) / ((ticks.back() - ticks.front()) / 1000.0);
  f.p99DeviationMs = percentile(deviations, 0.99);
  return f;
}

// The factory password check runs on the user-interface thread: it must stay
// well inside one poll period.
void passwordCheckFigure(int iterations, const char* which) {
  constexpr int kChecks = 20;
  const QString entry = FactoryPassword::makeEntry(QStringLiteral("bench"), iterations);
  std::vector<double> ms;
  bool allMatched = true;
  for (int i = 0; i < kChecks; ++i) {
    const double t0 = steadyMs();
    allMatched = FactoryPassword::matches(entry, QStringLiteral("BENCH")) && allMatched;
    ms.push_back(steadyMs() - t0);
  }
  std::printf(
      "factory password check (PBKDF2-SHA-256, %d iterations, %s): median %.1f ms, max %.1f ms over %d checks%s\n",
      iterations, which, percentile(ms, 0.5), *std::max_element(ms.begin(), ms.end()), kChecks,
      allMatched ? "" : " (a check failed)");
}

void passwordCheckFigures() {
  passwordCheckFigure(FactoryPassword::kIterations, "as written");
  passwordCheckFigure(FactoryPassword::kMaxIterations, "the most an entry may ask");
}

// Starts a simulated unit on a pseudo-terminal of its own; its device, or empty when it did not start.
QString startUnit(QProcess& unit, const QString& program) {
  unit.start(program, {});
  if (!unit.waitForStarted(5000)) return {};
  while (!unit.canReadLine() && unit.waitForReadyRead(5000)) {
  }
  return QString::fromLocal8Bit(unit.readLine()).trimmed();
}

// Quits the event loop after ms unless destroyed first: a bound on one phase that does not end a later one.
class Deadline {
 public:
  Deadline(QCoreApplication& app, int ms) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &app, [] { QCoreApplication::exit(0); });
    timer_.start(ms);
  }

 private:
  QTimer timer_;
};

// Runs the event loop until done() holds or limitMs have passed; false on the limit.
bool runUntil(QCoreApplication& app, const std::function<bool()>& done, int limitMs) {
  QTimer check;
  check.setInterval(5);
  bool ok = false;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) {
      ok = true;
      QCoreApplication::exit(0);
    }
  });
  const Deadline deadline(app, limitMs);
  check.start();
  app.exec();
  return ok;
}

struct PollFigures {
  std::vector<double> periods;
  double cpuMsPerSecond = 0, userMsPerSecond = 0, systemMsPerSecond = 0;
  double besideMsPerSecond = 0;  // the bare poller that polled beside the phase, when one did
};

// Counts `wanted` polls on the link and the CPU the process spent meanwhile,
// and that of the bare poller beside it, when one polls beside.
PollFigures measurePolls(QCoreApplication& app, LinkEngine& link, int wanted, const BesidePoller* beside = nullptr) {
  std::vector<double> times;
  CpuMs start, end;
  double besideStart = 0, besideEnd = 0;
  const auto c = QObject::connect(&link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    if (!e.tx || !e.poll) return;
    if (times.empty()) {
      start = cpuMs();
      if (beside) besideStart = beside->cpuMs();
    }
    times.push_back(steadyMs());
    if (int(times.size()) > wanted) {
      end = cpuMs();
      if (beside) besideEnd = beside->cpuMs();
      QCoreApplication::exit(0);
    }
  });
  const Deadline deadline(app, (wanted + 100) * 100);
  app.exec();
  QObject::disconnect(c);
  PollFigures f;
  if (times.size() < 3) return f;
  if (int(times.size()) <= wanted) {
    end = cpuMs();
    if (beside) besideEnd = beside->cpuMs();
  }
  for (std::size_t i = 1; i < times.size(); ++i) f.periods.push_back(times[i] - times[i - 1]);
  const double seconds = (times.back() - times.front()) / 1000.0;
  f.cpuMsPerSecond = (end.total() - start.total()) / seconds;
  f.userMsPerSecond = (end.user - start.user) / seconds;
  f.systemMsPerSecond = (end.system - start.system) / seconds;
  f.besideMsPerSecond = (besideEnd - besideStart) / seconds;
  return f;
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

VT_PHASE PollFigures linkOnlyPhase(QCoreApplication& app, LinkEngine& link, int wanted, const BesidePoller& beside) {
  return measurePolls(app, link, wanted, &beside);
}
VT_PHASE PollFigures standingPhase(QCoreApplication& app, LinkEngine& link, int wanted, const BesidePoller& beside) {
  return measurePolls(app, link, wanted, &beside);
}
VT_PHASE PollFigures joggingPhase(QCoreApplication& app, LinkEngine& link, int wanted, const BesidePoller& beside) {
  return measurePolls(app, link, wanted, &beside);
}

void printPolls(const char* what, const PollFigures& f) {
  std::vector<double> deviations;
  for (double p : f.periods) deviations.push_back(std::fabs(p - 100.0));
  std::printf(
      "%-34s %8.3f ms CPU per second (user %.3f, system %.3f); poll period median %.3f ms, p99 deviation %.3f ms\n",
      what, f.cpuMsPerSecond, f.userMsPerSecond, f.systemMsPerSecond, percentile(f.periods, 0.5),
      percentile(deviations, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  // The main window is shown, but on no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral("Measures the poll rhythm, CPU use, jog latency and start-up time of the station."));
  p.addHelpOption();
  QCommandLineOption polls(QStringLiteral("polls"), QStringLiteral("Polls to measure in each phase (default 300)."),
                           QStringLiteral("N"), QStringLiteral("300"));
  QCommandLineOption presses(QStringLiteral("presses"), QStringLiteral("Jog presses and Stop clicks to time, fast link off and on (default 100)."),
                             QStringLiteral("N"), QStringLiteral("100"));
  QCommandLineOption simBin(QStringLiteral("sim"), QStringLiteral("Path of vantelor-sim."), QStringLiteral("PATH"),
                            QDir(app.applicationDirPath()).filePath(QStringLiteral("../sim/vantelor-sim")));
  QCommandLineOption noisePolls(QStringLiteral("noise-polls"),
                                QStringLiteral("Polls a bit-error rate on the noisy line (default 100000)."),
                                QStringLiteral("N"), QStringLiteral("100000"));
  QCommandLineOption analyzerOnly(QStringLiteral("analyzer-only"),
                                  QStringLiteral("Measure the protocol analyzer's cost alone."));
  QCommandLineOption analyzerPhase(QStringLiteral("analyzer-phase"),
                                   QStringLiteral("Measure one phase of the analyzer alone, closed or open, for a profiler."),
                                   QStringLiteral("closed|open"));
  QCommandLineOption stops(QStringLiteral("stops"),
                           QStringLiteral("Stop clicks to time under a preset reload (default 20)."),
                           QStringLiteral("N"), QStringLiteral("20"));
  QCommandLineOption realTimeOnly(QStringLiteral("real-time-only"),
                                  QStringLiteral("Only the phases on the pseudo-terminal: CPU and latency."));
  QCommandLineOption cpuOnly(QStringLiteral("cpu-only"),
                             QStringLiteral("Only the CPU phases on the pseudo-terminal: bare poller, link only, "
                                            "standing and jogging."));
  QCommandLineOption barePoller(QStringLiteral("bare-poller"),
                                QStringLiteral("Only poll DEVICE as the bare poller does, until ended (the bare "
                                               "poller beside the station's phases runs this way)."),
                                QStringLiteral("DEVICE"));
  p.addOption(polls);
  p.addOption(realTimeOnly);
  p.addOption(cpuOnly);
  p.addOption(barePoller);
  p.addOption(analyzerOnly);
  p.addOption(analyzerPhase);
  p.addOption(stops);
  p.addOption(noisePolls);
  p.addOption(presses);
  p.addOption(simBin);
  p.process(app);
  if (p.isSet(barePoller)) {
    barePollerPhase(app, p.value(barePoller), std::numeric_limits<int>::max() - 1);
    return 0;
  }
  const int wanted = std::max(10, p.value(polls).toInt());
  const int pressCount = std::max(1, p.value(presses).toInt());

  const bool everything = !p.isSet(analyzerOnly) && !p.isSet(analyzerPhase);
  const bool cpuPhasesOnly = p.isSet(cpuOnly);
  if (everything && !p.isSet(realTimeOnly) && !cpuPhasesOnly) {
    if (int rc = startupInVirtualTime(false)) return rc;
    if (int rc = startupInVirtualTime(true)) return rc;
    passwordCheckFigures();
    if (int rc = vt::bench::positioningInVirtualTime()) return rc;
    if (int rc = cameraAnswerInVirtualTime()) return rc;
    printNoiseFigures(std::max(100, p.value(noisePolls).toInt()));
    printReplugFigures(app, 5);
    printGamepadFigures(app, 5);
  }

  // Two units: one for the station, one for the bare poller that polls beside its phases.
  QProcess sim, besideSim;
  const QString device = startUnit(sim, p.value(simBin));
  const QString besideDevice = startUnit(besideSim, p.value(simBin));
  if (device.isEmpty() || besideDevice.isEmpty()) {
    std::printf("cannot start %s\n", qPrintable(p.value(simBin)));
    return 1;
  }
  const auto endSim = [&sim, &besideSim] {
    for (QProcess* unit : {&sim, &besideSim}) {
      unit->kill();
      unit->waitForFinished(2000);
    }
  };
  const BarePollerFigures bare = barePollerPhase(app, device, wanted);
  if (bare.answers == 0) {
    std::printf("the bare poller heard no answer from %s\n", qPrintable(device));
    return 1;
  }

  QTemporaryDir dir;
  StationOptions o;
  o.portDevice = device;
  o.settingsDir = dir.path();
  Station st(o);
  st.load();
  QTimer::singleShot(0, [&] { st.session().start(); });
  if (!runUntil(
          app, [&] { return st.tabsEnabled() && st.session().UiArmed(); }, 20000)) {
    std::printf("could not connect to %s\n", qPrintable(device));
    return 1;
  }
  std::printf("connected to %s; measuring %d polls a phase...\n", qPrintable(device), wanted);
  std::fflush(stdout);

  MainWindow window(st);
  const MeasureCpu measureCpu = [&](LinkEngine& link, int n) {
    const PollFigures f = measurePolls(app, link, n);
    return CpuFigure{f.cpuMsPerSecond, f.userMsPerSecond, f.systemMsPerSecond};
  };
  if (!everything) {
    window.show();
    if (p.isSet(analyzerPhase))
      printAnalyzerPhase(st, window, p.value(analyzerPhase) == QStringLiteral("open"), wanted, measureCpu);
    else
      printAnalyzerFigures(app, st, window, wanted, measureCpu);
    endSim();
    return 0;
  }
  auto beside = std::make_unique<BesidePoller>(QCoreApplication::applicationFilePath(), besideDevice);
  if (!beside->polling()) {
    std::printf("cannot start the bare poller beside the station on %s\n", qPrintable(besideDevice));
    return 1;
  }
  const PollFigures linkOnly = linkOnlyPhase(app, st.link(), wanted, *beside);

  window.show();
  measurePolls(app, st.link(), 10);  // first paint and settling, not counted
  const PollFigures standing = standingPhase(app, st.link(), wanted, *beside);

  // Jogging: the platform turns one way and the other, so every reply moves the gauge and the displays.
  QWidget* pad = window.findChild<QWidget*>(QStringLiteral("JogBox"));
  bool cw = true;
  sendMouse(pad, QEvent::MouseButtonPress, QPointF(100, 40), Qt::LeftButton);
  QTimer flip;
  QObject::connect(&flip, &QTimer::timeout, [&] {
    cw = !cw;
    sendMouse(pad, QEvent::MouseMove, QPointF(cw ? 100 : 20, cw ? 40 : 80), Qt::LeftButton);
  });
  flip.start(3000);
  const PollFigures jogging = joggingPhase(app, st.link(), wanted, *beside);
  flip.stop();
  sendMouse(pad, QEvent::MouseButtonRelease, QPointF(100, 40), Qt::NoButton);
  beside.reset();
  measurePolls(app, st.link(), 10);

  if (!cpuPhasesOnly) printAnalyzerFigures(app, st, window, wanted, measureCpu);

  if (linkOnly.periods.empty() || standing.periods.empty() || jogging.periods.empty()) {
    std::printf("no polls measured\n");
    return 1;
  }
  std::vector<double> deviations;
  for (double d : linkOnly.periods) deviations.push_back(std::fabs(d - 100.0));
  std::printf(
      "poll period over %zu polls (real time, pseudo-terminal): median %.3f ms, p99 deviation from 100 ms "
      "%.3f ms (target <= 2), max deviation %.3f ms\n",
      linkOnly.periods.size(), percentile(linkOnly.periods, 0.5), percentile(deviations, 0.99),
      *std::max_element(deviations.begin(), deviations.end()));
  std::printf("station CPU, %d polls a phase:\n", wanted);
  printPolls("  link only (target <= 2)", linkOnly);
  printPolls("  main window, platform standing", standing);
  printPolls("  main window, jogging (< 10)", jogging);
  std::printf("  standing with the window / link only: %.2f (target <= 1.2)\n",
              standing.cpuMsPerSecond / linkOnly.cpuMsPerSecond);
  std::printf(
      "  bare poller (100 ms timer, poll written to the pseudo-terminal, answer read): %.3f ms CPU per second, "
      "p99 deviation %.3f ms, %d answers to %d polls\n",
      bare.cpuMsPerSecond, bare.p99DeviationMs, bare.answers, wanted);
  std::printf("  against that bare poller: link only %.2f, standing %.2f, jogging %.2f\n",
              linkOnly.cpuMsPerSecond / bare.cpuMsPerSecond, standing.cpuMsPerSecond / bare.cpuMsPerSecond,
              jogging.cpuMsPerSecond / bare.cpuMsPerSecond);
  std::printf(
      "  the same bare poller beside each phase at the same time, as a process of its own on a unit of its own: "
      "link only %.3f, standing %.3f, jogging %.3f ms CPU per second\n",
      linkOnly.besideMsPerSecond, standing.besideMsPerSecond, jogging.besideMsPerSecond);
  std::printf(
      "  against the bare poller beside it: link only %.2f, standing %.2f (target <= 1.15), jogging %.2f (target <= "
      "2.0)\n",
      linkOnly.cpuMsPerSecond / linkOnly.besideMsPerSecond, standing.cpuMsPerSecond / standing.besideMsPerSecond,
      jogging.cpuMsPerSecond / jogging.besideMsPerSecond);
  std::fflush(stdout);
  if (cpuPhasesOnly) {
    endSim();
    return 0;
  }
  auto* stopBut = window.findChild<QAbstractButton*>(QStringLiteral("StopBut"));
  if (!stopBut || printJogAndStopLatency(app, st, *pad, *stopBut, pressCount)) return 1;
  const int stopRc = printStopLatency(app, st, *stopBut, std::max(1, p.value(stops).toInt()));
  endSim();
  return stopRc;
}
