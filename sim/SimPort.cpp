/*
 * Acts as a serial port that carries bytes between the station and the simulated unit at the
 * configured baud rate. WriteByte() queues each byte with its arrival time, a timer hands it to
 * the unit, and the replies are timed the same way until ReadByte() can fetch them. Each direction
 * has its own queue, timer and line-free time.
 */
#include "SimPort.h"

#include <algorithm>

#include "Frame.h"
#include "SimUnit.h"

namespace vt::sim {

namespace {

constexpr qint64 kBitsPerByte = 10;

}  // namespace

SimPort::SimPort(Clock& clock, SimUnit& unit, QObject* parent)
    : PortCtl(parent), clock_(clock), unit_(unit), toUnit_(clock.createTimer()), toStation_(clock.createTimer()) {
  toUnit_->setSingleShot(true);
  toStation_->setSingleShot(true);
  toUnit_->onTimeout = [this] { deliverToUnit(); };
  toStation_->onTimeout = [this] { deliverToStation(); };
}

SimPort::~SimPort() = default;

int SimPort::OpenPort(const PortConfig& config) {
  ClosePort();
  error_.clear();
  device_ = config.device;
  if (!available_) {
    error_ = QStringLiteral("The simulated unit's port is not available.");
    return 0;
  }
  if (config.baud <= 0) {
    error_ = QStringLiteral("Invalid baud rate %1.").arg(config.baud);
    return 0;
  }
  // Rounded up, so that no rate is faster on the simulated line than on a real one.
  byteTimeUs_ = (kBitsPerByte * 1'000'000 + config.baud - 1) / config.baud;
  unit_.setByteTimeUs(byteTimeUs_);
  outboundFreeUs_ = inboundFreeUs_ = clock_.nowUs();
  open_ = true;
  return 1;
}

// Drops bytes in flight both ways as well as received bytes not yet read. Clearing open_ also ends
// a delivery loop whose handler closes the port.
int SimPort::ClosePort() {
  open_ = false;
  toUnit_->stop();
  toStation_->stop();
  outbound_.clear();
  inbound_.clear();
  input_.clear();
  return 0;
}

int SimPort::ReadByte() {
  if (input_.empty()) return 0;
  const int b = input_.front();
  input_.pop_front();
  return b;
}

int SimPort::WriteByte(int value) {
  if (!open_) return 0;
  const qint64 at = std::max(clock_.nowUs(), outboundFreeUs_) + byteTimeUs_;
  outboundFreeUs_ = at;
  outbound_.push_back({at, static_cast<std::uint8_t>(value & 0xFF)});
  // A running timer already waits for an earlier byte, so only an idle one is armed.
  if (!toUnit_->isActive()) arm(*toUnit_, outbound_);
  return 1;
}

void SimPort::arm(Timer& timer, const std::deque<Timed>& line) {
  if (!open_ || line.empty()) return;
  timer.setIntervalUs(std::max<qint64>(line.front().atUs - clock_.nowUs(), 0));
  timer.start();
}

void SimPort::deliverToUnit() {
  const qint64 now = clock_.nowUs();
  while (open_ && !outbound_.empty() && outbound_.front().atUs <= now) {
    const Timed t = outbound_.front();
    outbound_.pop_front();
    unit_.setNowUs(t.atUs);
    for (const Emission& e : unit_.feed(t.byte)) scheduleReply(e.bytes, t.atUs + e.delayUs);
  }
  arm(*toUnit_, outbound_);
}

// Starts no earlier than the previous reply's end. At 1042 us a byte, with a start of 5000 and the
// line busy until 6000, three bytes arrive at 7042, 8084 and 9126.
void SimPort::scheduleReply(const std::vector<std::uint8_t>& bytes, qint64 startUs) {
  qint64 at = std::max(startUs, inboundFreeUs_);
  for (std::uint8_t b : bytes) {
    at += byteTimeUs_;
    inbound_.push_back({at, b});
  }
  inboundFreeUs_ = at;
  if (!toStation_->isActive()) arm(*toStation_, inbound_);
}

void SimPort::deliverToStation() {
  const qint64 now = clock_.nowUs();
  // The receive handler may write, close or reopen the port while it runs.
  while (open_ && !inbound_.empty() && inbound_.front().atUs <= now) {
    const std::uint8_t b = inbound_.front().byte;
    inbound_.pop_front();
    input_.push_back(b);
    // Only an ETX raises the signal; the bytes before it wait in input_ unannounced.
    if (b == ETX) emit DataArrived();
  }
  if (!toStation_->isActive()) arm(*toStation_, inbound_);
}

}  // namespace vt::sim
