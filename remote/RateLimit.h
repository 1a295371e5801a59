#pragma once
// At most kRequestsPerSecond requests from one peer address in any second:
// each peer's last accepted requests are kept with their times, and a request
// that would be one too many in the second before it is refused (and not
// counted). Time comes from the station's clock.

#include "Clock.h"

#include <QHash>
#include <QString>

#include <deque>

namespace vt::remote {

inline constexpr int kRequestsPerSecond = 50;

class RateLimit {
 public:
  explicit RateLimit(const Clock& clock, int perSecond = kRequestsPerSecond) : clock_(clock), limit_(perSecond) {}
  // Whether a request from peer may go on now; counts it when it may.
  bool admit(const QString& peer);

 private:
  void forgetIdle(qint64 now);
  const Clock& clock_;
  int limit_;
  QHash<QString, std::deque<qint64>> seen_;  // accepted request times, microseconds, oldest first
  qint64 lastSweep_ = 0;
};

}  // namespace vt::remote
