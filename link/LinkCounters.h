#pragma once
// The link's counters since the station started or since the last reset:
// polls sent, replies good, reply timeouts, bad LRC, wrong address and the
// other spoiled replies, bytes dropped by the input bound, reads asked again,
// replies a second, and the reply latency's median and 99th percentile over
// the last minute. Pure: fed frame events and timeouts, asked at a time.

#include "FrameEvent.h"

#include <deque>
#include <optional>

namespace vt {

struct CounterValues {
  quint64 pollsSent = 0;
  quint64 commandsSent = 0;  // frames written other than polls
  quint64 repliesGood = 0;
  quint64 replyTimeouts = 0;
  quint64 badLrc = 0;
  quint64 wrongAddress = 0;
  quint64 overruns = 0;
  quint64 late = 0;
  quint64 noise = 0;  // receive events that held no frame
  quint64 bytesDropped = 0;
  quint64 readsAskedAgain = 0;
  double repliesPerSecond = 0;
  std::optional<double> latencyMedianMs;  // none without a good reply in the last minute
  std::optional<double> latencyP99Ms;
  bool operator==(const CounterValues&) const = default;
};

class LinkCounters {
 public:
  static constexpr qint64 kLatencyWindowUs = 60'000'000;
  static constexpr qint64 kRateWindowUs = 10'000'000;

  void countFrame(const FrameEvent& e);
  void countTimeout() { ++v_.replyTimeouts; }
  void countReadAskedAgain() { ++v_.readsAskedAgain; }

  // Every counter to 0 from now; droppedNow is the port's own running count of dropped bytes.
  void reset(qint64 nowUs, quint64 droppedNow);
  CounterValues values(qint64 nowUs, quint64 droppedNow) const;

 private:
  void forgetBefore(qint64 us);
  struct Sample {
    qint64 timeUs;
    qint64 latencyUs;
  };
  CounterValues v_;
  std::deque<Sample> good_;  // the good replies of the last minute
  qint64 sinceUs_ = 0;
  quint64 droppedBase_ = 0;
};

}  // namespace vt
