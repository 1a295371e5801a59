#pragma once
// Virtual time for tests and for the start-up benchmark: nothing fires until
// the owner advances the clock; due timers then fire in time order.

#include "Clock.h"

#include <functional>
#include <vector>

namespace vt {

class ManualClock final : public Clock {
 public:
  ManualClock() = default;
  ~ManualClock() override;
  std::unique_ptr<Timer> createTimer() override;
  qint64 nowUs() const override { return now_; }

  // Fires, in order, every timer due up to now + us, then sets now to that time.
  void advanceUs(qint64 us);
  void advanceMs(qint64 ms) { advanceUs(ms * 1000); }

  // Advances event by event until pred() holds or limitMs of virtual time have
  // passed; returns whether pred() held.
  bool runUntil(const std::function<bool()>& pred, qint64 limitMs);

 private:
  class ManualTimer;
  friend class ManualTimer;
  bool fireNext(qint64 limit);
  std::vector<ManualTimer*> timers_;
  qint64 now_ = 0;
  quint64 seq_ = 0;
};

}  // namespace vt
