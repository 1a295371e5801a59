// Benchmark of the remote control (not a test), in real time:
//  - latency: from a POST /api/preset/N/recall written to the station's port
//    to the command's frame written to the pseudo-terminal of vantelor-sim,
//    with the fast link off and on;
//  - CPU: the station program (vantelor, window offscreen, its built-in
//    unit) jogged over HTTP every 100 ms for 10 s, without and then with a
//    WebSocket client attached that takes every status pushed.
//
//   vantelor-bench-remote [--station PATH] [--sim PATH]
// (default: the programs of the build tree beside this one)

#include "LinkEngine.h"
#include "RemoteService.h"
#include "Station.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

using namespace vt;

namespace {

// Runs the event loop until pred holds or ms have passed (a phase of the benchmark); whether pred held.
bool runUntil(const std::function<bool()>& pred, int ms) {
  QElapsedTimer t;
  t.start();
  QTimer tick;
  // The check runs as a timer slot inside the loop, and exit() ends the application's main event
  // loop, so neither this nor runFor may be called from a slot that runs under one of them.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (pred() || t.elapsed() > ms) QCoreApplication::exit(0);
  });
  tick.start(1);
  // A condition that already holds skips the loop. Otherwise pred runs about once a millisecond
  // and once more for the result, so it must be cheap, free of side effects and stay true once
  // met.
  if (!pred()) QCoreApplication::exec();
  return pred();
}

// Waits without blocking: timers, sockets and an in-process station go on working meanwhile, which
// a plain sleep would stop.
void runFor(int ms) {
  QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// Content-Length counts the bytes of body and is sent for an empty one too, as 0, so the request's
// end is always defined.
QByteArray post(const QByteArray& path, const QByteArray& body, const QString& token) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toLatin1() +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Fire and forget: the socket closes itself once the station has answered.
void send(quint16 port, const QByteArray& raw) {
  auto* s = new QTcpSocket;
  // raw is captured by value because send() returns before the connection is made.
  QObject::connect(s, &QTcpSocket::connected, s, [s, raw] { s->write(raw); });
  QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
  QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  s->connectToHost(QHostAddress::LocalHost, port);
}

// Port 0 lets the system pick a free port. The probe stops listening when it goes out of scope,
// which leaves the number for the station to bind.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

double cpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // The program name stands in parentheses and may itself hold blanks or brackets, so the split
  // starts after the last ')' and its blank. Index 0 is then field 3 of the line, and indexes 11
  // and 12 are fields 14 and 15, the user and system time in clock ticks. At 100 ticks a second,
  // 150 + 50 ticks give 2.0 s.
  const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
  return double(f.value(11).toLongLong() + f.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The station runs inside this process, so the HTTP client's write and the station's frame event
// are read from the same clock. Returns 0, or 1 when no figure could be taken.
int latency(const QString& simBin, bool fast) {
  QProcess sim;
  sim.start(simBin, {});
  if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
    std::printf("vantelor-sim did not start\n");
    return 1;
  }
  const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
  QTemporaryDir dir;
  StationOptions o;
  o.portDevice = device;
  o.settingsDir = dir.path();
  o.fastLink = fast;
  Station station(o);
  station.load();
  station.session().start();
  if (!runUntil([&] { return station.tabsEnabled(); }, 20000)) {
    std::printf("the station did not come online on %s\n", qPrintable(device));
    return 1;
  }
  remote::Endpoint e;
  e.address = QHostAddress::LocalHost;
  e.port = 0;
  station.remote().runAt(e);
  // The endpoint asked for port 0, so the real number is known only once the server is running.
  const quint16 port = station.remote().server()->port();
  const QString token = station.remote().token();

  std::vector<double> took;
  QElapsedTimer clock;
  clock.start();
  // Time of the request under way in nanoseconds, or -1 when none is waiting for its frame.
  qint64 sentAt = -1;
  QObject::connect(&station.link(), &LinkEngine::frameEvent, [&](const FrameEvent& frame) {
    // Received frames, polls and other opcodes don't count. Resetting sentAt after a match keeps a
    // second such frame from adding another sample for the same request.
    if (!frame.tx || frame.poll || frame.opcode != 0x32 || sentAt < 0) return;
    took.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
    sentAt = -1;
  });
  for (int i = 0; i < 40; ++i) {
    // A different phase against the poll each time.
    runFor(250 + 13 * (i % 8));
    auto* s = new QTcpSocket;
    const QByteArray raw = post("/api/preset/" + QByteArray::number(i % 32) + "/recall", {}, token);
    QObject::connect(s, &QTcpSocket::connected, s, [&, s, raw] {
      // The time is taken once connected, just before the write, so setting up the TCP connection
      // is not part of the latency.
      sentAt = clock.nsecsElapsed();
      s->write(raw);
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    s->connectToHost(QHostAddress::LocalHost, port);
    runUntil([&] { return took.size() == std::size_t(i + 1); }, 2000);
  }
  station.session().exit();
  // The condition never holds, so this simply runs the loop for half a second after the session's
  // exit, while the simulator is still there.
  runUntil([] { return false; }, 500);
  sim.kill();
  sim.waitForFinished(3000);
  std::sort(took.begin(), took.end());
  if (took.empty()) {
    std::printf("no recall reached the line\n");
    return 1;
  }
  double sum = 0;
  for (double t : took) sum += t;
  // The median is the element at size / 2 of the sorted list: of 40 samples the 21st, the upper of
  // the two middle ones.
  std::printf(
      "remote POST -> frame on the pseudo-terminal (fast link %s, %zu recalls): min %.1f ms, median %.1f ms, "
      "mean %.1f ms, max %.1f ms\n",
      fast ? "on" : "off", took.size(), took.front(), took[took.size() / 2], sum / double(took.size()), took.back());
  return 0;
}

// The token goes into the settings file in the station's working directory before the program
// starts, so the requests below can carry it without asking the station for it.
int cpuWithClient(const QString& stationBin) {
  QTemporaryDir dir;
  const QString token = QStringLiteral("benchToken0123456789");
  QFile ini(QDir(dir.path()).filePath(QStringLiteral("VANTELOR.INI")));
  ini.open(QIODevice::WriteOnly);
  ini.write("[Remote]\nToken=" + token.toLatin1() + "\n");
  // Closing flushes the text to disk, which must happen before the station starts.
  ini.close();
  const quint16 port = freePort();
  QProcess station;
  station.setWorkingDirectory(dir.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  station.setProcessEnvironment(env);
  station.setProcessChannelMode(QProcess::ForwardedChannels);
  station.start(stationBin, {QStringLiteral("--simulate"), QStringLiteral("--connect"), QStringLiteral("--no-gamepad"),
                             QStringLiteral("--remote"), QStringLiteral("127.0.0.1:%1").arg(port)});
  if (!station.waitForStarted(5000)) {
    std::printf("%s did not start\n", qPrintable(stationBin));
    return 1;
  }
  runFor(4000);  // the start-up against the built-in unit
  // Jogging back and forth keeps the status changing at every poll.
  int n = 0;
  QTimer jog;
  QObject::connect(&jog, &QTimer::timeout, [&] {
    // The sign changes every 20 requests: n from 0 to 19 gives 0.8, 20 to 39 gives -0.8, so at 100
    // ms a request the direction turns every 2 s.
    const QByteArray pan = (n++ / 20) % 2 ? "-0.8" : "0.8";
    send(port, post("/api/jog", R"({"pan":)" + pan + R"(,"tilt":0.3})", token));
  });
  jog.start(100);
  // Runs one second unmeasured, then takes differences over ten, so neither the CPU time nor the
  // pushes from before the window count. pushes may be null when no client is attached. The jog
  // timer fires inside runFor.
  const auto phase = [&](const char* what, int* pushes) {
    runFor(1000);
    const double c0 = cpuSeconds(station.processId());
    const int p0 = pushes ? *pushes : 0;
    runFor(10000);
    const double c1 = cpuSeconds(station.processId());
    // CPU seconds over a 10 s window times 10 is percent of one core: 2.5 s used gives 25 %.
    std::printf("station CPU, jogged over HTTP every 100 ms, %s: %.1f %% of one core over 10 s", what,
                (c1 - c0) * 10.0);
    if (pushes) std::printf(", %d status pushes received (%.1f a second)", *pushes - p0, (*pushes - p0) / 10.0);
    std::printf("\n");
  };
  // This phase must come before the WebSocket is opened, as it is the baseline for the second one.
  phase("no WebSocket client", nullptr);
  QWebSocket ws;
  int pushes = 0;
  QObject::connect(&ws, &QWebSocket::textMessageReceived, [&](const QString& t) {
    // Other kinds of message on the socket are left out of the count.
    if (t.startsWith(QLatin1String("{\"status\""))) ++pushes;
  });
  ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/events?token=%2").arg(port).arg(token)));
  if (!runUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }, 3000)) {
    std::printf("the WebSocket did not connect\n");
    station.kill();
    station.waitForFinished(3000);
    return 1;
  }
  phase("a WebSocket client attached", &pushes);
  jog.stop();
  station.kill();
  station.waitForFinished(3000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  const QCommandLineOption stationOpt(QStringLiteral("station"), QStringLiteral("The station program."),
                                      QStringLiteral("PATH"));
  const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The simulated unit program."),
                                  QStringLiteral("PATH"));
  p.addOptions({stationOpt, simOpt});
  p.addHelpOption();
  p.process(app);
  // The default paths start from this program's own directory, so they don't depend on where it is
  // called from.
  const QDir here(QCoreApplication::applicationDirPath());
  const QString stationBin =
      p.isSet(stationOpt) ? p.value(stationOpt) : here.filePath(QStringLiteral("../app/vantelor"));
  const QString simBin = p.isSet(simOpt) ? p.value(simOpt) : here.filePath(QStringLiteral("../sim/vantelor-sim"));
  // The results are or-ed, so a failed part does not stop the later ones, and the exit code is 0
  // only when all three succeed.
  int rc = latency(simBin, false);
  rc |= latency(simBin, true);
  rc |= cpuWithClient(stationBin);
  return rc;
}
