#pragma once
// One owner for the jog bytes. The mouse (pad and lens strips), the keys and
// the gamepad each ask for six jog bytes; at any moment the poll carries those
// of exactly one of them: the last that started to move. Letting go of the
// owner (asking for all zeros) stops the motion, even if another source is
// still deflected: that one has lost the bytes and must come back to rest (or
// be pressed anew) before it moves the platform again. The same holds after a
// stop of every source (focus lost, port failed, Stop): nothing resumes on its
// own when a key or a stick is still held.

#include "LinkEngine.h"

#include <array>
#include <optional>

namespace vt {

// Remote: a client of the remote control, whose jog lasts only while it renews it.
enum class JogSource { Mouse, Keys, Gamepad, Remote };
inline constexpr int kJogSourceCount = 4;

bool isRest(const JogBytes& b);  // all six bytes ask for speed 0

class JogOwner {
 public:
  // What source s asks for now. fresh: a new press, which takes the bytes
  // even from a source that lost them while still held. Returns whether the
  // bytes the poll carries changed.
  bool ask(JogSource s, const JogBytes& wanted, bool fresh);
  // Takes the bytes from every source; those still asking must come back to rest first.
  bool stopAll();
  // Takes the bytes from s alone, under the same rule.
  bool stop(JogSource s);
  // s asks while it may not move (another tab, the window without the input):
  // noted, and held off until it rests.
  bool refuse(JogSource s, const JogBytes& wanted);

  const JogBytes& bytes() const { return bytes_; }
  std::optional<JogSource> owner() const;
  const JogBytes& wanted(JogSource s) const { return wanted_[index(s)]; }
  // s asks for motion but is ignored until it comes back to rest or is pressed anew.
  bool held(JogSource s) const { return held_[index(s)]; }

 private:
  static std::size_t index(JogSource s) { return std::size_t(s); }
  void release(std::size_t i);
  void take(std::size_t i);
  bool settle();

  std::array<JogBytes, kJogSourceCount> wanted_{};
  std::array<bool, kJogSourceCount> held_{};
  int owner_ = -1;
  JogBytes bytes_;
};

}  // namespace vt
