#pragma once
// The in-process port wired to a simulated unit, with the wire time of each
// byte modelled from the baud rate (ten bits a byte: start, eight data, stop).
// A byte written reaches the unit one byte time after the line is free; a
// reply reaches the input buffer after its emission delay plus its own wire
// time. DataArrived is raised once per ETX, when that byte has arrived,
// directly from the clock's timer. Deterministic under ManualClock.

#include <cstdint>
#include <deque>
#include <memory>

#include "Clock.h"
#include "PortCtl.h"

namespace vt::sim {

class SimUnit;

class SimPort final : public PortCtl {
  Q_OBJECT
 public:
  SimPort(Clock& clock, SimUnit& unit, QObject* parent = nullptr);
  ~SimPort() override;

  int OpenPort(const PortConfig& config) override;
  int ClosePort() override;
  bool PortIsOpen() const override { return open_; }
  int BytesWaiting() override { return int(input_.size()); }
  int ReadByte() override;
  int WriteByte(int value) override;
  void DiscardInput() override { input_.clear(); }

  // A port that is not available cannot be opened (OpenPort returns 0).
  void setAvailable(bool available) { available_ = available; }
  qint64 byteTimeUs() const { return byteTimeUs_; }

 private:
  struct Timed {
    qint64 atUs;  // when the byte has fully arrived at the other end
    std::uint8_t byte;
  };

  void deliverToUnit();
  void deliverToStation();
  void scheduleReply(const std::vector<std::uint8_t>& bytes, qint64 startUs);
  void arm(Timer& timer, const std::deque<Timed>& line);

  Clock& clock_;
  SimUnit& unit_;
  std::unique_ptr<Timer> toUnit_;
  std::unique_ptr<Timer> toStation_;
  std::deque<Timed> outbound_;  // written by the station, on the wire
  std::deque<Timed> inbound_;   // sent by the unit, on the wire
  std::deque<std::uint8_t> input_;
  qint64 outboundFreeUs_ = 0;  // when the line towards the unit is free again
  qint64 inboundFreeUs_ = 0;
  qint64 byteTimeUs_ = 0;
  bool open_ = false;
  bool available_ = true;
};

}  // namespace vt::sim
