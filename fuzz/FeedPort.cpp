/*
 * Carries bytes between the station and a simulated unit in memory. Written bytes go to the unit,
 * and its replies queue until answer() passes the oldest through arrive() into the input that
 * ReadByte drains. Closing empties both queues, so nothing leaks into the next session.
 */
#include "FeedPort.h"

#include "Frame.h"

namespace vt::fuzz {

int FeedPort::OpenPort(const PortConfig&) {
  ClosePort();
  if (!openable_) {
    error_ = QStringLiteral("The device is not there.");
    return 0;
  }
  error_.clear();
  open_ = true;
  return 1;
}

int FeedPort::ClosePort() {
  open_ = false;
  input_.clear();
  answers_.clear();
  return 0;
}

int FeedPort::ReadByte() {
  if (input_.empty()) {
    // The 0 returned here looks like a real zero byte; only this counter tells them apart.
    ++readsWhenEmpty_;
    return 0;
  }
  const int b = input_.front();
  input_.pop_front();
  return b;
}

int FeedPort::WriteByte(int value) {
  if (!open_) return 0;
  unit_.setNowUs(clock_.nowUs());
  for (sim::Emission& e : unit_.feed(static_cast<std::uint8_t>(value))) answers_.push_back(std::move(e.bytes));
  return 1;
}

void FeedPort::arrive(std::span<const std::uint8_t> bytes) {
  if (!open_) return;
  int etx = 0;
  for (std::uint8_t b : bytes) {
    input_.push_back(b);
    // Counts an ETX value inside a payload too, so events can outnumber frames.
    etx += b == ETX ? 1 : 0;
  }
  // A handler may close the port (Exit, a lost port): the events stop with it.
  for (int i = 0; i < etx && open_; ++i) emit DataArrived();
}

bool FeedPort::answer() {
  if (answers_.empty()) return false;
  // Taken off the queue before delivery, because a DataArrived handler may close the port and
  // clear answers_.
  const std::vector<std::uint8_t> bytes = std::move(answers_.front());
  answers_.pop_front();
  arrive(bytes);
  return true;
}

void FeedPort::lose() {
  if (!open_) return;
  ClosePort();
  error_ = QStringLiteral("The device has gone away.");
  emit PortLost(error_);
}

}  // namespace vt::fuzz
