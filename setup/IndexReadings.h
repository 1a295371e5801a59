#pragma once
// The slow commands that answer with the pan and tilt index readings: the
// homing cycle (0x9E, Setup tab) and the initial encoder alignment (0x9D,
// Factory tab). Each owns the command slot with the poll suspended until the
// unit answers or a longer reply timeout runs out, then restores the reply
// timeout, on every path: answer, silence, a closed port or a cancelled sequence.

#include "LinkEngine.h"
#include "Task.h"

#include <QObject>

namespace vt {

struct SlowCommand {
  std::uint8_t opcode;
  int waitMs;   // the reply timeout while the unit works
  int afterMs;  // the reply timeout it leaves behind
};

inline constexpr SlowCommand kHomingCycle{0x9E, 20000, 250};
// The alignment leaves the reply timeout at 1000 ms, until another operation sets it again.
inline constexpr SlowCommand kEncoderAlign{0x9D, 20000, 1000};

class IndexReadings : public QObject {
  Q_OBJECT
 public:
  explicit IndexReadings(LinkEngine& link, QObject* parent = nullptr);

  // Label8 and Label39 (pan), Label9 and Label40 (tilt), in resolver units.
  int reading(int axis) const { return reading_[axis & 1]; }
  // True while a slow command runs: its buttons take no second click.
  bool running() const { return running_; }

  // EncHomeBut, InitEncBut. The sequence ends at once when one is already running.
  Task run(SlowCommand command);
  // Gives up waiting for the answer now, as if the reply timeout had run
  // out: Exit does not wait for a slow command.
  void abandon();

  // ShowIndexReadings: bytes 1-4 of the reply in RxBuf. The answers of both
  // slow commands are dispatched here.
  void ShowIndexReadings(const RxBuffer& rx);

 signals:
  void readingsChanged();
  void runningChanged(bool running);

 private:
  void setRunning(bool on);
  Task answerTo(SlowCommand command);  // waits for the command's answer, bounded
  LinkEngine& link_;
  int reading_[2] = {0, 0};
  bool running_ = false;
  bool waiting_ = false;  // the command is out and the answer awaited
};

}  // namespace vt
