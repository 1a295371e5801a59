#include "RateLimit.h"

namespace vt::remote {

namespace {
constexpr qint64 kWindowUs = 1'000'000;
}

bool RateLimit::admit(const QString& peer) {
  const qint64 now = clock_.nowUs();
  forgetIdle(now);
  std::deque<qint64>& times = seen_[peer];
  while (!times.empty() && now - times.front() >= kWindowUs) times.pop_front();
  if (int(times.size()) >= limit_) return false;
  times.push_back(now);
  return true;
}

// Peers quiet for a whole second are dropped, so that many peers over a day cost nothing.
void RateLimit::forgetIdle(qint64 now) {
  if (now - lastSweep_ < kWindowUs) return;
  lastSweep_ = now;
  for (auto it = seen_.begin(); it != seen_.end();)
    it = (it->empty() || now - it->back() >= kWindowUs) ? seen_.erase(it) : std::next(it);
}

}  // namespace vt::remote
