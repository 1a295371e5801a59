// What the replug watch costs while it waits for a lost device, in real time:
// the CPU per second of a watch for a USB adapter that does not come back (its
// path and its by-id name checked twice a second), and, where the system
// has no by-id names, the share of the look at the list of serial ports that
// the watch makes once a minute.

#include "replug.h"

#include "Clock.h"
#include "DeviceWatch.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

void printReplugFigures(QCoreApplication& app, int seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpuMs();
  const int ports = int(QSerialPortInfo::availablePorts().size());
  const double listMs = cpuMs() - c0;
  const double listWallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

  // The event loop alone, for reference: what the process costs while nothing is watched.
  double idle = cpuMs();
  QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  idle = (cpuMs() - idle) / seconds;

  vt::QtClock clock;
  vt::DeviceWatch watch(clock);
  watch.watch({QStringLiteral("/dev/ttyUSB-gone-for-good"), QStringLiteral("NO-SUCH-SERIAL"),
               QStringLiteral("/dev/serial/by-id/usb-Gone_For_Good_NO-SUCH-SERIAL-if00-port0")});
  const double start = cpuMs();
  QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  const double perSecond = (cpuMs() - start) / seconds;
  const double listEverySeconds = double(vt::DeviceWatch::kCheckMs * vt::DeviceWatch::kListEvery) / 1000.0;
  std::printf(
      "replug watch while it waits (real time, %d s, a USB adapter with a by-id name): %.4f ms CPU per second "
      "(target < 1); without by-id names, one look at the list of %d serial ports every %.0f s: %.3f ms CPU (%.3f ms "
      "wall), %.3f ms per second; the idle event loop alone: %.4f ms CPU per second\n",
      seconds, perSecond, ports, listEverySeconds, listMs, listWallMs, listMs / listEverySeconds, idle);
}
