// Benchmark of the Camera tab (not a test): what a poll reply carrying an
// answer of each camera costs the station with the tab on screen, while the
// answer lists fill and once they are at their bound of 500 lines (each new
// line then drops the oldest).
// Usage: QT_QPA_PLATFORM=offscreen vantelor-bench-camera-answers [--replies N]

#include "CameraAnswers.h"
#include "SimWindow.h"
#include "StatusModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace vt;

namespace {

// A poll reply: camera 1 answers a zoom inquiry, camera 2 a line of text; or neither says anything.
std::vector<std::uint8_t> pollReply(bool answers) {
  std::vector<std::uint8_t> r{0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (!answers) return r;
  r[12] = 7;
  r[13] = 8;
  for (std::uint8_t b : {0x90, 0x50, 0x00, 0x0F, 0x0F, 0x01, 0xFF}) r.push_back(b);
  for (char c : std::string("ZOOM IN\r")) r.push_back(std::uint8_t(c));
  return r;
}

// Microseconds a reply, the page repainted after each.
double perReply(Station& s, QApplication& app, int replies, bool answers = true) {
  const std::vector<std::uint8_t> reply = pollReply(answers);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < replies; ++i) {
    s.status().decode(reply);
    app.processEvents();
  }
  return double(t.nsecsElapsed()) / 1e3 / replies;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption repliesOption(QStringLiteral("replies"), QStringLiteral("Replies at the bound."),
                                         QStringLiteral("N"), QStringLiteral("5000"));
  parser.addOption(repliesOption);
  parser.addHelpOption();
  parser.process(app);
  const int replies = qMax(1, parser.value(repliesOption).toInt());

  bench::SimWindow sim;
  Station& station = sim.station;
  station.selectTab(TabCamera);
  app.processEvents();

  const double silent = perReply(station, app, replies, false);
  const double filling = perReply(station, app, CameraAnswers::kMaxAnswers);
  const double bound = perReply(station, app, replies);
  std::printf("poll reply, Camera tab shown: %.1f us without answers; with an answer of each camera %.1f us while "
              "the lists fill, %.1f us at the bound (%d replies)\n",
              silent, filling, bound, replies);
  std::printf("lines kept: %zu and %zu\n", station.cameraAnswers().lines(0).size(),
              station.cameraAnswers().lines(1).size());
  return 0;
}
