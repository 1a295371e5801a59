/*
 * Counts frames by kind as they arrive and works out rates and latencies only when values() is
 * asked. Good replies are also kept as samples in order of time, which lets old ones be dropped
 * from the front. Times passed in must therefore come from one clock that does not run backwards.
 */
#include "LinkCounters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt {

namespace {

// Nearest rank: the smallest sample with at least share of them at or below it.
double percentileMs(std::vector<qint64>& v, double share) {
  // v must not be empty, and its order changes. For 150 samples a share of 0.99 gives 148.5,
  // rounded up to 149, so index 148.
  const auto rank = std::size_t(std::max(1.0, std::ceil(share * double(v.size())))) - 1;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(rank), v.end());
  return double(v[rank]) / 1000.0;
}

}  // namespace

void LinkCounters::countFrame(const FrameEvent& e) {
  if (e.tx) {
    ++(e.poll ? v_.pollsSent : v_.commandsSent);
    return;
  }
  switch (e.outcome) {
    case FrameOutcome::Good:
      ++v_.repliesGood;
      // Trimming at each good reply keeps the list from growing without end.
      forgetBefore(e.timeUs - kLatencyWindowUs);
      good_.push_back({e.timeUs, e.latencyUs});
      break;
    case FrameOutcome::Late:
      ++v_.late;
      break;
    case FrameOutcome::BadLrc:
      ++v_.badLrc;
      break;
    case FrameOutcome::WrongAddress:
      ++v_.wrongAddress;
      break;
    case FrameOutcome::Overrun:
      ++v_.overruns;
      break;
    case FrameOutcome::Noise:
      ++v_.noise;
      break;
    case FrameOutcome::Sent:
      break;
  }
}

void LinkCounters::forgetBefore(qint64 us) {
  while (!good_.empty() && good_.front().timeUs < us) good_.pop_front();
}

void LinkCounters::reset(qint64 nowUs, quint64 droppedNow) {
  v_ = CounterValues{};
  good_.clear();
  sinceUs_ = nowUs;
  droppedBase_ = droppedNow;
}

CounterValues LinkCounters::values(qint64 nowUs, quint64 droppedNow) const {
  CounterValues out = v_;
  // A port opened anew counts from 0 again.
  out.bytesDropped = droppedNow >= droppedBase_ ? droppedNow - droppedBase_ : droppedNow;
  std::vector<qint64> latencies;
  std::size_t recent = 0;
  for (const Sample& s : good_) {
    // Old samples may remain when no good reply has come lately; this const method can only skip
    // them.
    if (s.timeUs < nowUs - kLatencyWindowUs) continue;
    // A reply without a known latency still counts towards the rate.
    if (s.latencyUs >= 0) latencies.push_back(s.latencyUs);
    if (s.timeUs >= nowUs - kRateWindowUs) ++recent;
  }
  // Soon after a reset the span is shorter: 6 replies in the first 3 s give 2 a second, not 0.6.
  const qint64 span = std::min(kRateWindowUs, nowUs - sinceUs_);
  if (span > 0) out.repliesPerSecond = double(recent) * 1e6 / double(span);
  if (!latencies.empty()) {
    out.latencyMedianMs = percentileMs(latencies, 0.5);
    out.latencyP99Ms = percentileMs(latencies, 0.99);
  }
  return out;
}

}  // namespace vt
