/*
 * Keeps virtual time as a number that moves only through advanceUs and runUntil. Both loop over
 * fireNext, which picks the earliest due timer, sets the clock to its due time and runs its
 * callback. Timers add themselves to timers_ and remove themselves on destruction, so the list
 * does not own them.
 */
#include "ManualClock.h"

#include <algorithm>

namespace vt {

class ManualClock::ManualTimer final : public Timer {
 public:
  explicit ManualTimer(ManualClock* c) : clock_(c) { clock_->timers_.push_back(this); }
  ~ManualTimer() override {
    if (clock_) std::erase(clock_->timers_, this);
  }
  void setSingleShot(bool single) override { single_ = single; }
  void setIntervalUs(qint64 us) override {
    interval_ = us;
    // A running timer starts over from now, losing the time it had already waited.
    if (active_) start();
  }
  qint64 intervalUs() const override { return interval_; }
  void start() override {
    active_ = true;
    due_ = clock_->now_ + interval_;
    // The rising number breaks ties: timers due at the same instant fire in the order they were
    // armed.
    order_ = ++clock_->seq_;
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }

  ManualClock* clock_;
  bool single_ = false;
  bool active_ = false;
  qint64 interval_ = 0;
  qint64 due_ = 0;
  quint64 order_ = 0;
};

ManualClock::~ManualClock() {
  // A timer may outlive the clock; the null pointer keeps its destructor away from the freed list.
  for (ManualTimer* t : timers_) t->clock_ = nullptr;
}

std::unique_ptr<Timer> ManualClock::createTimer() { return std::make_unique<ManualTimer>(this); }

bool ManualClock::fireNext(qint64 limit) {
  ManualTimer* next = nullptr;
  for (ManualTimer* t : timers_) {
    if (!t->active_ || t->due_ > limit) continue;
    if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_)) next = t;
  }
  if (!next) return false;
  now_ = std::max(now_, next->due_);
  // The timer is updated before its callback runs, so a stop() or start() made in the callback has
  // the last word.
  if (next->single_) {
    next->active_ = false;
  } else {
    // A zero interval would fire forever at one instant; it ticks once per microsecond instead.
    next->due_ += std::max<qint64>(next->interval_, 1);
    next->order_ = ++seq_;
  }
  if (next->onTimeout) next->onTimeout();
  return true;
}

void ManualClock::advanceUs(qint64 us) {
  const qint64 target = now_ + us;
  // Timers started by a callback also fire here if due in time. A repeating 400 us timer fires at
  // 400 and 800 when time goes from 0 to 1000.
  while (fireNext(target)) {
  }
  now_ = target;
}

bool ManualClock::runUntil(const std::function<bool()>& pred, qint64 limitMs) {
  const qint64 limit = now_ + limitMs * 1000;
  while (!pred()) {
    if (!fireNext(limit)) {
      now_ = limit;
      // The condition is asked once more, since it may depend on the time just set.
      return pred();
    }
  }
  return true;
}

}  // namespace vt
