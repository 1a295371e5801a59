// Benchmark of a unit behind a serial device server (not a test): the
// station's start-up time and the poll period's p99 deviation from 100 ms,
// through ser2net on the loopback address (raw TCP and RFC 2217) side by side
// with the station on the pseudo-terminal itself, in the same run, each
// against a fresh vantelor-sim. Real time.
//
//   vantelor-bench-netport [--runs N] [--polls N] [--sim PATH]

#include "Ser2NetProcess.h"
#include "Station.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;

namespace {

// Runs the event loop until done() holds or limitMs have passed; false on the limit.
bool runUntil(const std::function<bool()>& done, int limitMs) {
  QTimer check;
  check.setInterval(1);
  QElapsedTimer t;
  t.start();
  bool ok = false;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) ok = true;
    if (ok || t.elapsed() > limitMs) QCoreApplication::exit(0);
  });
  check.start();
  QCoreApplication::exec();
  return ok;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

struct Figures {
  std::vector<double> startUpMs;
  std::vector<double> deviationsMs;  // of every poll period from 100 ms
};

class SimOnPty {
 public:
  explicit SimOnPty(const QString& program) {
    proc_.start(program, {});
    if (!proc_.waitForStarted(5000)) return;
    while (!proc_.canReadLine() && proc_.waitForReadyRead(5000)) {
    }
    device_ = QString::fromLocal8Bit(proc_.readLine()).trimmed();
  }
  ~SimOnPty() {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
  QString device() const { return device_; }

 private:
  QProcess proc_;
  QString device_;
};

// One start-up and then polls polls, on port (a device or a network port).
bool measure(const QString& port, const QString& dir, int polls, Figures& f) {
  StationOptions o;
  o.portDevice = port;
  o.settingsDir = dir;
  Station st(o);
  st.load();
  QElapsedTimer t;
  t.start();
  st.session().start();
  if (!runUntil([&] { return st.tabsEnabled() && st.session().UiArmed(); }, 60000)) return false;
  f.startUpMs.push_back(double(t.nsecsElapsed()) / 1e6);
  std::vector<qint64> at;
  QElapsedTimer clock;
  clock.start();
  const auto c = QObject::connect(&st.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    if (e.tx && e.poll) at.push_back(clock.nsecsElapsed());
  });
  const bool ok = runUntil([&] { return int(at.size()) > polls; }, polls * 200 + 5000);
  QObject::disconnect(c);
  for (std::size_t i = 1; i < at.size(); ++i)
    f.deviationsMs.push_back(std::fabs(double(at[i] - at[i - 1]) / 1e6 - 100.0));
  st.session().exit();
  runUntil([&] { return !st.link().portIsOpen(); }, 3000);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Start-up and poll rhythm through a serial device server."));
  p.addHelpOption();
  QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Start-ups a port kind (default 3)."),
                          QStringLiteral("N"), QStringLiteral("3"));
  QCommandLineOption polls(QStringLiteral("polls"), QStringLiteral("Polls measured after each start-up (default 200)."),
                           QStringLiteral("N"), QStringLiteral("200"));
  QCommandLineOption simBin(QStringLiteral("sim"), QStringLiteral("Path of vantelor-sim."), QStringLiteral("PATH"),
                            QDir(app.applicationDirPath()).filePath(QStringLiteral("../sim/vantelor-sim")));
  p.addOptions({runs, polls, simBin});
  p.process(app);
  if (vt::test::Ser2NetProcess::program().isEmpty()) {
    std::printf("ser2net is not installed (scripts/setup.sh installs it)\n");
    return 1;
  }
  const int runCount = std::max(1, p.value(runs).toInt());
  const int pollCount = std::max(10, p.value(polls).toInt());

  enum Kind { Local, Raw, Telnet };
  const char* const names[] = {"local pseudo-terminal", "ser2net raw TCP", "ser2net RFC 2217"};
  Figures figures[3];
  // The kinds take turns, so that a slower moment of the machine falls on each alike.
  for (int run = 0; run < runCount; ++run) {
    for (int kind = Local; kind <= Telnet; ++kind) {
      SimOnPty sim(p.value(simBin));
      if (sim.device().isEmpty()) {
        std::printf("cannot start %s\n", qPrintable(p.value(simBin)));
        return 1;
      }
      QTemporaryDir dir;
      vt::test::Ser2NetProcess server(sim.device(), dir.path());
      if (kind != Local && !server.start()) {
        std::printf("cannot start ser2net\n");
        return 1;
      }
      const QString port = kind == Local ? sim.device() : kind == Raw ? server.rawUrl() : server.telnetUrl();
      if (!measure(port, dir.path(), pollCount, figures[kind])) {
        std::printf("%s: the start-up or the polls did not complete\n", names[kind]);
        return 1;
      }
    }
  }
  const double localStart = percentile(figures[Local].startUpMs, 0.5);
  const double localP99 = percentile(figures[Local].deviationsMs, 0.99);
  std::printf("network ports (real time, 9600 baud, %d start-ups and %d polls after each, a kind):\n", runCount,
              pollCount);
  for (int kind = Local; kind <= Telnet; ++kind) {
    const double start = percentile(figures[kind].startUpMs, 0.5);
    const double p99 = percentile(figures[kind].deviationsMs, 0.99);
    std::printf(
        "  %-22s start-up median %8.1f ms (%.3fx local, target <= 1.1); poll period p99 deviation %.3f ms "
        "(%+.3f ms against local, target <= 1)\n",
        names[kind], start, start / localStart, p99, p99 - localP99);
  }
  return 0;
}
