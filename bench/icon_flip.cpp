// Benchmark of the window (not a test): memory and CPU of the station's main
// window while the link icon on StartBut flips with every reply, against the
// in-process simulated unit whose replies alternate between a good and a bad
// checksum, next to the same window with every reply good.
// Usage: QT_QPA_PLATFORM=offscreen vantelor-bench-icons [--seconds N]

#include "LinkEngine.h"
#include "MainWindow.h"
#include "SimUnit.h"
#include "Station.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace vt;

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Resident memory in kB, from /proc.
double residentKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Phase {
  double cpuMsPerSecond = 0;
  double memoryKbPerSecond = 0;
  double memoryGrowthKb = 0;
  int iconChanges = 0;
};

// Runs the event loop for the given time and measures what the process spent.
Phase measure(QApplication& app, Station& station, int seconds) {
  Phase p;
  const auto counter = QObject::connect(&station.link(), &LinkEngine::answerChanged, [&] { ++p.iconChanges; });
  const double cpu0 = cpuMs(), mem0 = residentKb();
  QElapsedTimer wall;
  wall.start();
  // exit(), not quit(): quit() would close the window, which means Exit.
  QTimer::singleShot(seconds * 1000, &app, [&app] { app.exit(0); });
  app.exec();
  const double s = double(wall.elapsed()) / 1000.0;
  QObject::disconnect(counter);
  p.cpuMsPerSecond = (cpuMs() - cpu0) / s;
  p.memoryGrowthKb = residentKb() - mem0;
  p.memoryKbPerSecond = p.memoryGrowthKb / s;
  return p;
}

void print(const char* name, const Phase& p) {
  std::printf("%-22s CPU %6.2f ms per second, memory %+8.1f kB (%+7.2f kB per second), %d icon changes\n", name,
              p.cpuMsPerSecond, p.memoryGrowthKb, p.memoryKbPerSecond, p.iconChanges);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Measures the window's memory and CPU while the link icon flips."));
  parser.addHelpOption();
  const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds per phase (default 20)."),
                                         QStringLiteral("N"), QStringLiteral("20"));
  parser.addOption(secondsOption);
  parser.process(app);
  const int seconds = std::max(2, parser.value(secondsOption).toInt());

  QTemporaryDir dir;
  StationOptions options;
  options.simulate = true;
  options.settingsDir = dir.path();
  Station station(options);
  station.load();
  MainWindow window(station);
  window.show();

  const auto online = QObject::connect(&station, &Station::changed, [&] {
    if (station.tabsEnabled()) app.exit(0);
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&app] { app.exit(1); });
  limit.start(30000);
  station.session().start();
  const int started = app.exec();
  limit.stop();
  QObject::disconnect(online);
  if (started != 0) {
    std::printf("start-up did not complete\n");
    return 1;
  }
  // Settle, then every reply good, then replies alternating good and bad.
  measure(app, station, 2);
  const Phase steady = measure(app, station, seconds);
  QObject::connect(&station.link(), &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    if (!e.tx) station.simUnit().faults().corruptLrc = !station.simUnit().faults().corruptLrc;
  });
  const Phase flipping = measure(app, station, seconds);
  std::printf("main window against the simulated unit, %d s per phase:\n", seconds);
  print("every reply good:", steady);
  print("good and bad in turn:", flipping);
  station.session().exit();
  return 0;
}
