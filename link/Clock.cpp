/*
 * Implements the timer interface on QTimer and the clock on the steady clock, with microseconds at
 * the interface and whole milliseconds inside QTimer.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

namespace vt {

namespace {

qint64 steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class QtTimer final : public Timer {
 public:
  QtTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (onTimeout) onTimeout();
    });
  }
  void setSingleShot(bool single) override { timer_.setSingleShot(single); }
  void setIntervalUs(qint64 us) override {
    intervalUs_ = us;
    // Rounds up, so 1500 us waits 2 ms and 1 us does not become a zero timeout; intervalUs() still
    // returns the value requested.
    timer_.setInterval(int((us + 999) / 1000));
  }
  qint64 intervalUs() const override { return intervalUs_; }
  void start() override { timer_.start(); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  qint64 intervalUs_ = 0;
};

}  // namespace

QtClock::QtClock() : originNs_(steadyNs()) {}

std::unique_ptr<Timer> QtClock::createTimer() { return std::make_unique<QtTimer>(); }

// Counts from this clock's construction, so values from two QtClock objects do not compare.
qint64 QtClock::nowUs() const { return (steadyNs() - originNs_) / 1000; }

}  // namespace vt
