// Benchmark of the frame log (not a test): the station's CPU while a unit
// floods the line with bad frames (06 00 03, a reply cut short), with the
// frame log off and on. The station is the link engine on a real serial port
// (a pseudo-terminal) with its poll running; the unit is a thread writing to
// the other end. Printed for each flood: the frames received a second, the
// station thread's CPU a second and per frame, and the ratio of log on to log
// off. At 1,000 frames a second every frame still has a line of its own,
// written to the system at once; above it the log sums them up once a second
// (goal there: at most 1.5 times the CPU of the log off).

#include "FrameLog.h"
#include "Clock.h"
#include "LinkEngine.h"
#include "SerialPortCtl.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace vt;

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The unit's end of a pseudo-terminal, flooding it from a thread of its own.
class Flood {
 public:
  Flood() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::exit(1);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Flood() {
    stop();
    ::close(master_);
  }
  QString device() const { return QString::fromLocal8Bit(::ptsname(master_)); }

  // framesPerSecond 0: as fast as the line takes them.
  void start(int framesPerSecond) {
    stop();
    running_ = true;
    thread_ = std::thread([this, framesPerSecond] { run(framesPerSecond); });
  }
  void stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run(int framesPerSecond) {
    constexpr int kFramesAChunk = 50;
    std::vector<char> chunk;
    for (int i = 0; i < kFramesAChunk; ++i) chunk.insert(chunk.end(), {'\x06', '\x00', '\x03'});
    const auto every = framesPerSecond > 0 ? std::chrono::nanoseconds(1'000'000'000LL * kFramesAChunk / framesPerSecond)
                                           : std::chrono::nanoseconds(0);
    auto next = std::chrono::steady_clock::now();
    char drain[4096];
    while (running_) {
      while (::read(master_, drain, sizeof drain) > 0) {
      }  // the polls the station sends
      std::size_t sent = 0;
      while (running_ && sent < chunk.size()) {
        const ssize_t n = ::write(master_, chunk.data() + sent, chunk.size() - sent);
        if (n > 0)
          sent += std::size_t(n);
        else
          std::this_thread::sleep_for(std::chrono::microseconds(50));  // the line is full
      }
      if (framesPerSecond > 0) {
        next += every;
        std::this_thread::sleep_until(next);
      }
    }
  }

  int master_ = -1;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

struct Figures {
  double framesPerSecond = 0;
  double cpuMsPerSecond = 0;
  double cpuUsPerFrame() const { return framesPerSecond > 0 ? cpuMsPerSecond * 1e3 / framesPerSecond : 0; }
};

Figures measure(QCoreApplication& app, LinkEngine& link, Flood& flood, int rate, int seconds) {
  qint64 frames = 0;
  const auto counted = QObject::connect(&link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
    if (!e.tx) ++frames;
  });
  flood.start(rate);
  // A second to settle, then the measured span.
  QTimer::singleShot(1000, &app, [&] { app.exit(); });
  app.exec();
  frames = 0;
  const double cpu0 = threadCpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  QTimer::singleShot(seconds * 1000, &app, [&] { app.exit(); });
  app.exec();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Figures f{double(frames) / wall, (threadCpuMs() - cpu0) / wall};
  flood.stop();
  QObject::disconnect(counted);
  // What the line still holds is read before the next span.
  QTimer::singleShot(300, &app, [&] { app.exit(); });
  app.exec();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("vantelor.*.debug=false\nvantelor.*.info=false"));
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  QtClock clock;
  SerialPortCtl port;
  LinkEngine link(clock);
  FrameLog log(clock);
  log.attach(link);
  Flood flood;
  link.setPort(&port);
  if (link.openPort({flood.device(), 115200}) < 1) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(flood.device()));
    return 1;
  }
  link.startPolling();
  const QString path = dir.filePath(QStringLiteral("flood.log"));
  std::printf("frame log under a flood of bad frames (06 00 03, real time, a pseudo-terminal, %d s a span):\n",
              seconds);
  for (int rate : {1000, 20000, 0}) {
    log.close();
    const Figures off = measure(app, link, flood, rate, seconds);
    if (!log.open(path)) {
      std::fprintf(stderr, "%s\n", qPrintable(log.errorText()));
      return 1;
    }
    const Figures on = measure(app, link, flood, rate, seconds);
    const QString what = rate ? QStringLiteral("held to %1 frames/s").arg(rate) : QStringLiteral("as fast as it goes");
    const char* goal = rate && rate <= kBadFramesPerSecond ? "every frame its own line" : "goal <= 1.5";
    std::printf(
        "  flood %s: log off %.0f frames/s, %.1f ms CPU a second, %.2f us a frame; log on %.0f frames/s, %.1f ms "
        "CPU a second, %.2f us a frame; on/off %.2fx a frame (%s); log file %lld bytes\n",
        qPrintable(what), off.framesPerSecond, off.cpuMsPerSecond, off.cpuUsPerFrame(), on.framesPerSecond,
        on.cpuMsPerSecond, on.cpuUsPerFrame(), off.cpuUsPerFrame() > 0 ? on.cpuUsPerFrame() / off.cpuUsPerFrame() : 0.0,
        goal, static_cast<long long>(QFileInfo(path).size()));
    QFile::remove(path);
  }
  link.closePort();
  return 0;
}
