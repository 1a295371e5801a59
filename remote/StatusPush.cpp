/*
 * Limits how often a rendered status is sent: changed() either pushes at once or starts a
 * single-shot timer for the rest of the interval.
 */
#include "StatusPush.h"

namespace vt::remote {

StatusPush::StatusPush(Clock& clock, std::function<QByteArray()> render, std::function<void(const QByteArray&)> send)
    : clock_(clock), render_(std::move(render)), send_(std::move(send)), timer_(clock.createTimer()) {
  timer_->setSingleShot(true);
  timer_->onTimeout = [this] { pushNow(); };
}

StatusPush::~StatusPush() { timer_->onTimeout = nullptr; }

void StatusPush::changed() {
  if (timer_->isActive()) return;  // the push already due takes this change along
  const qint64 since = clock_.nowUs() - lastPushUs_;
  const qint64 interval = qint64(kPushIntervalMs) * 1000;
  if (!pushedOnce_ || since >= interval) {
    pushNow();
    return;
  }
  // A change 30 ms after the last push waits the remaining 70 ms.
  timer_->setIntervalUs(interval - since);
  timer_->start();
}

void StatusPush::pushNow() {
  const QByteArray now = render_();
  if (now == last_) return;
  last_ = now;
  // Taken only when something is sent; an unchanged status does not start a new interval.
  lastPushUs_ = clock_.nowUs();
  pushedOnce_ = true;
  send_(now);
}

}  // namespace vt::remote
