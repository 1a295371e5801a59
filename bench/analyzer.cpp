#include "analyzer.h"

#include "DataWatch.h"
#include "Frame.h"
#include "FrameAnalyzer.h"
#include "LinkEngine.h"
#include "MainWindow.h"
#include "PortCtl.h"
#include "Station.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace vt;

namespace {

// A unit that sends nothing but poll replies whose LRC fails, back to back at
// the line rate of its baud rate (ten bits a byte), and hears everything.
class FloodPort final : public PortCtl {
 public:
  explicit FloodPort(qint32 baud) : baud_(baud) {
    const std::vector<std::uint8_t> payload{0x31, 0x7B, 0x00, 0xD3, 0xFF, 0x80, 0x00, 0x08, 0, 0, 0, 0, 0, 0};
    const auto reply = encodeReply(0, payload, 0x55);
    frame_ = QByteArray(reinterpret_cast<const char*>(reply.data()), qsizetype(reply.size()));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, this, &FloodPort::flood);
  }
  // Ten bits a byte make 57600 baud 5760 bytes a second; dividing by the encoded frame's length
  // gives the rate.
  double framesPerSecond() const { return double(baud_) / 10.0 / double(frame_.size()); }
  quint64 sent() const { return sent_; }

  int OpenPort(const PortConfig&) override {
    open_ = true;
    clock_.start();
    timer_.start();
    return 1;
  }
  int ClosePort() override {
    open_ = false;
    timer_.stop();
    return 1;
  }
  bool PortIsOpen() const override { return open_; }
  int BytesWaiting() override { return int(in_.size() - pos_); }
  // Gives 0 when nothing is left, which looks like a zero byte, so a caller must go by
  // BytesWaiting().
  int ReadByte() override { return pos_ < in_.size() ? std::uint8_t(in_[pos_++]) : 0; }
  int WriteByte(int) override { return 1; }
  void DiscardInput() override {
    in_.clear();
    pos_ = 0;
  }

 private:
  // Due frames are counted from the time since OpenPort(), not per tick: at 200 frames a second, a
  // tick 20 ms late sends four more.
  void flood() {
    // Every frame due by now, so that the rate holds however the timer ticks.
    const auto due = quint64(double(clock_.elapsed()) / 1000.0 * framesPerSecond());
    // The buffer is emptied only once all of it is read, so a slow reader loses nothing here and
    // bytes already read do not pile up while it keeps pace.
    if (pos_ >= in_.size()) DiscardInput();
    for (; sent_ < due; ++sent_) {
      in_.append(frame_);
      emit DataArrived();
    }
  }

  qint32 baud_;
  QByteArray frame_;
  QByteArray in_;
  qsizetype pos_ = 0;
  bool open_ = false;
  quint64 sent_ = 0;
  QElapsedTimer clock_;
  QTimer timer_;
};

DataWatch* openAnalyzer(MainWindow& window) {
  window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  return window.dataWatch();
}

// Kept out of line, so that an instruction profile can count it alone.
__attribute__((noinline)) CpuFigure analyzerPhase(const MeasureCpu& measure, LinkEngine& link, int polls) {
  return measure(link, polls);
}

void printCpu(const char* what, const CpuFigure& f, const char* more = "") {
  std::printf("  %-32s %8.3f ms CPU per second (user %.3f, system %.3f)%s\n", what, f.total, f.user, f.system, more);
}

}  // namespace

void printAnalyzerPhase(Station& station, MainWindow& window, bool open, int polls, const MeasureCpu& measure) {
  if (open) openAnalyzer(window);
  measure(station.link(), 10);  // the first paint of the window, not counted
  printCpu(open ? "analyzer open and following" : "analyzer closed", analyzerPhase(measure, station.link(), polls));
}

void printAnalyzerFigures(QCoreApplication&, Station& station, MainWindow& window, int polls,
                          const MeasureCpu& measure) {
  // Closed and open in turns, the lowest of each kept: on a machine busy with
  // other work a phase is only ever slowed, so the lowest is the nearest to
  // the cost itself.
  constexpr int kRounds = 3;
  const int pollsARound = std::max(10, polls / kRounds);
  CpuFigure closed, open;
  for (int round = 0; round < kRounds; ++round) {
    measure(station.link(), 10);
    const CpuFigure c = measure(station.link(), pollsARound);
    DataWatch* dw = openAnalyzer(window);
    measure(station.link(), 10);  // first paint of the window, not counted
    const CpuFigure o = measure(station.link(), pollsARound);
    dw->close();
    if (round == 0 || c.total < closed.total) closed = c;
    if (round == 0 || o.total < open.total) open = o;
  }
  const std::size_t frames = station.analyzer().history().size();

  constexpr qint32 kFloodBaud = 57600;
  FloodPort flood(kFloodBaud);
  QTemporaryDir dir;
  StationOptions o;
  o.settingsDir = dir.path();
  o.port = &flood;
  Station flooded(o);
  flooded.load();
  MainWindow floodWindow(flooded);
  floodWindow.show();
  openAnalyzer(floodWindow);
  // The link polls the flooding unit without a start-up, which would end at
  // once: no reply of such a unit passes its check.
  flooded.link().setPort(&flood);
  flooded.link().openPort(PortConfig{});
  flooded.link().startPolling();
  measure(flooded.link(), 10);
  const quint64 sentBefore = flood.sent();
  const CpuFigure underFlood = measure(flooded.link(), polls);
  const quint64 floodFrames = flood.sent() - sentBefore;
  const quint64 badLrc = flooded.analyzer().counters().badLrc;
  flooded.link().closePort();

  std::printf("protocol analyzer, %d rounds of %d polls closed then open, the lowest of each (real time, main window shown):\n",
              kRounds, pollsARound);
  printCpu("analyzer closed", closed);
  const std::string captured = " (" + std::to_string(frames) + " frames captured)";
  printCpu("analyzer open and following", open, captured.c_str());
  std::printf("  open / closed: %.2f (target <= 1.5)\n", open.total / closed.total);
  std::printf(
      "  unit flooding bad frames, analyzer open: %8.3f ms CPU per second (%.0f frames a second, the line rate at "
      "%d baud; %llu sent, %llu counted bad LRC)\n",
      underFlood.total, flood.framesPerSecond(), kFloodBaud, static_cast<unsigned long long>(floodFrames),
      static_cast<unsigned long long>(badLrc));
}
