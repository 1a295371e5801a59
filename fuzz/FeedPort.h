#pragma once
// The port of the station fuzz target: what arrives is whatever the fuzzer
// says (raw chunks, frames, spurious events, the device going away); what the
// station writes is heard by a simulated unit, whose answers wait until the
// fuzzer lets them arrive. DataArrived is raised once per ETX put into the
// input, as the real adapters do.

#include "Clock.h"
#include "PortCtl.h"
#include "SimUnit.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vt::fuzz {

class FeedPort final : public PortCtl {
  Q_OBJECT
 public:
  explicit FeedPort(Clock& clock) : clock_(clock) {}

  int OpenPort(const PortConfig& config) override;
  int ClosePort() override;
  bool PortIsOpen() const override { return open_; }
  int BytesWaiting() override { return int(input_.size()); }
  int ReadByte() override;
  int WriteByte(int value) override;
  void DiscardInput() override { input_.clear(); }

  void arrive(std::span<const std::uint8_t> bytes);
  void spuriousEvent() { emit DataArrived(); }
  // The unit's oldest answer not yet delivered arrives; false when there is none.
  bool answer();
  // The device goes away: the port closes and PortLost is raised once.
  void lose();
  void setOpenable(bool on) { openable_ = on; }

  sim::SimUnit& unit() { return unit_; }
  // Reads made while nothing was waiting: the station must never make one.
  int readsWhenEmpty() const { return readsWhenEmpty_; }

 private:
  Clock& clock_;
  sim::SimUnit unit_{0};
  std::deque<std::uint8_t> input_;
  std::deque<std::vector<std::uint8_t>> answers_;
  bool open_ = false;
  bool openable_ = true;
  int readsWhenEmpty_ = 0;
};

}  // namespace vt::fuzz
