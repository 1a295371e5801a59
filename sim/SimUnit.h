#pragma once
// The simulated unit: hears command frames byte by byte, keeps the frame rules
// (STX starts a frame, ESC unstuffs, a raw ETX ends it, the LRC must check),
// answers its own address and the broadcast address 0, and answers each
// opcode with the reply layout the station expects. No event loop and no
// timers: a host (SimPort in-process, PtyHost on a pseudo-terminal) feeds it
// bytes, tells it the time, and puts its emissions on the line.

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "Handlers.h"
#include "LineNoise.h"
#include "Replay.h"
#include "SimState.h"

namespace vt::sim {

// Bytes to put on the line delayUs after the command's ETX was heard.
struct Emission {
  std::vector<std::uint8_t> bytes;
  qint64 delayUs = 0;
};

struct Faults {
  bool silent = false;        // hears and obeys, but sends nothing
  bool corruptLrc = false;    // every reply's LRC inverted
  bool noise = false;         // a few stray bytes (never STX, ETX, ACK, NAK, ESC) before each reply (see also line())
  bool wrongAddress = false;  // replies come from address + 1 (mod 100), as another unit's would
  int slowMs = 0;             // added before each reply
  // By opcode: how many of the next replies to it are left unsent (drop) or
  // sent with a wrong LRC (spoil). The unit obeys the commands all the same.
  std::array<int, 256> dropReplies{};
  std::array<int, 256> spoilReplies{};
};

class SimUnit {
 public:
  // Time from hearing a command's ETX to the first byte of the reply.
  static constexpr qint64 kProcessingUs = 1500;
  // Longest frame the unit takes in (address, payload and LRC); a longer one is dropped.
  static constexpr std::size_t kMaxFrame = 1003;

  explicit SimUnit(std::uint8_t address = 0);

  std::uint8_t address() const { return state_.address; }
  void setAddress(std::uint8_t address) { state_.address = address; }

  // One byte heard from the line. Returns what the unit sends in answer (at
  // most one emission, when byte is the ETX of a command it answers).
  std::vector<Emission> feed(std::uint8_t byte);

  // The host's time when the next byte is heard. Slow commands (clearing the
  // presets, homing, encoder alignment) keep the unit deaf until they are done.
  void setNowUs(qint64 nowUs) { nowUs_ = nowUs; }
  bool busy() const { return nowUs_ < busyUntilUs_; }

  // Status switches of the platform: a fault bit of an axis (kResolverFault,
  // kDirectionFault, kTimeoutFault latch until a fault reset; kHardLimitLow,
  // kHardLimitHigh stay until switched off) and continuous rotation.
  void setFault(Axis axis, std::uint8_t bit, bool on);
  void setContinuousRotation(bool on);
  // Brings the platform's motion up to the given time without a frame.
  void advanceTo(qint64 nowUs);
  // Switched off and on: it keeps what it stores (address, presets, tours,
  // setup registers and direction bits, where the platform stands), powers
  // up in the stored video/power state, and loses the rest: the jog and any
  // move or tour under way, camera answers not yet sent, and a slow command
  // it was working on.
  void restart();

  Faults& faults() { return faults_; }
  const Faults& faults() const { return faults_; }
  // The next `count` replies to commands with this opcode are lost (never
  // sent) or spoiled (sent with a wrong LRC); a count of 0 ends it. A lost
  // reply is one the station waits for in vain; a spoiled one it hears and refuses.
  void dropReplies(std::uint8_t opcode, int count = 1) { faults_.dropReplies[opcode] = std::max(count, 0); }
  void spoilReplies(std::uint8_t opcode, int count = 1) { faults_.spoilReplies[opcode] = std::max(count, 0); }
  int repliesToDrop(std::uint8_t opcode) const { return faults_.dropReplies[opcode]; }
  int repliesToSpoil(std::uint8_t opcode) const { return faults_.spoilReplies[opcode]; }

  // The line between the unit and the station: bit errors, lost and inserted
  // bytes, bursts. Everything the unit hears and sends crosses it.
  LineNoise& line() { return line_; }
  const LineNoise& line() const { return line_; }
  // A burst on the line from now (the time of the last byte heard, or the one the host set) for durationUs.
  void burst(qint64 durationUs) { line_.burst(nowUs_, nowUs_ + durationUs); }
  // The wire time of one byte, which the host sets from its baud rate: the
  // line noise needs to know when each byte of a reply crosses it.
  void setByteTimeUs(qint64 us) { byteTimeUs_ = us; }

  // Called with the payload of every reply as the unit sends it, and whether
  // the line let it through unharmed (a benchmark or a test compares what the
  // station took with what was sent).
  std::function<void(const std::vector<std::uint8_t>& payload, bool clean)> replySent;

  SimState& state() { return state_; }
  const SimState& state() const { return state_; }

  // Called after every command the unit carried out, answered or not, so that
  // a host can keep what it stores (vantelor-sim's state file).
  void setCommandObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  // Plays a frame log back: every good frame heard, whatever its address, is
  // answered with the log's next answer instead of the unit's own.
  void setReplay(std::optional<Replay> replay) { replay_ = std::move(replay); }
  const std::optional<Replay>& replay() const { return replay_; }

  // Good frames addressed to this unit (or broadcast), by opcode.
  int framesHeard(std::uint8_t opcode) const { return heard_[opcode]; }

 private:
  std::vector<Emission> hear(std::uint8_t byte);
  std::vector<Emission> onFrame();
  std::vector<Emission> replayAnswer();
  std::vector<std::uint8_t> encode(std::uint8_t address, const std::vector<std::uint8_t>& payload, bool spoiled);
  void addNoise(std::vector<std::uint8_t>& out);

  SimState state_;
  Faults faults_;
  HandlerTable handlers_{};
  std::array<int, 256> heard_{};
  std::function<void()> observer_;
  std::optional<Replay> replay_;

  std::vector<std::uint8_t> frame_;  // address, payload, LRC, unstuffed
  bool inFrame_ = false;
  bool escaped_ = false;

  qint64 nowUs_ = 0;
  qint64 byteTimeUs_ = 1042;  // 9600 baud
  qint64 busyUntilUs_ = 0;
  std::minstd_rand strayBytes_{20231};  // fixed seed: the same stray bytes every run
  LineNoise line_;
  std::vector<std::uint8_t> crossed_;  // what the line delivered of one byte heard
};

}  // namespace vt::sim
