#pragma once
// Time is injected: the link engine, the start-up sequence and the in-process
// simulated unit ask a Clock for their timers. Production uses Qt timers;
// tests use ManualClock, which advances virtual time and fires due timers in order.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace vt {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setSingleShot(bool single) = 0;
  // Changing the interval of a running timer restarts it with the new interval.
  virtual void setIntervalUs(qint64 us) = 0;
  virtual qint64 intervalUs() const = 0;
  virtual void start() = 0;  // (re)starts with the current interval
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

  void setInterval(int ms) { setIntervalUs(qint64(ms) * 1000); }
  int interval() const { return int(intervalUs() / 1000); }

  std::function<void()> onTimeout;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::unique_ptr<Timer> createTimer() = 0;
  virtual qint64 nowUs() const = 0;
  qint64 nowMs() const { return nowUs() / 1000; }
};

// Qt timers (precise) and a monotonic clock.
class QtClock final : public Clock {
 public:
  QtClock();
  std::unique_ptr<Timer> createTimer() override;
  qint64 nowUs() const override;

 private:
  qint64 originNs_;
};

}  // namespace vt
