#pragma once
// Jogging with the keys, pure code. The arrows drive pan (Left/Right) and
// tilt (Up/Down), Page Up/Page Down zoom camera 1 in/out, Home/End focus it
// near/far; with Ctrl the lens keys drive camera 2. A key gives the byte the
// pad gives for the same direction and speed: the speed chosen as "Key Jog
// Speed", or full speed while Shift is down.
//
// Auto-repeat neither restarts nor interrupts the motion: repeated presses
// and releases are ignored. So a key still held when the window gets the
// focus back (it reaches us only as repeats) moves nothing: the held keys
// were forgotten when the focus went.

#include "LinkEngine.h"

#include <Qt>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vt {

enum class JogAxis { Pan, Tilt, Zoom1, Focus1, Zoom2, Focus2 };

// A byte: speed (0-127) in bits 1-7, the direction in bit 0.
std::uint8_t jogByte(int speed, bool directionBit);
std::uint8_t& jogByteOf(JogBytes& b, JogAxis axis);

struct KeyJogRow {
  int key;    // Qt::Key
  bool ctrl;  // held with Ctrl
  JogAxis axis;
  bool directionBit;  // bit 0 of the byte
  const char* keyName;
  const char* action;
};
// Every jog key, in the order the "Keyboard" window lists them.
std::span<const KeyJogRow> keyJogTable();
// The row a key with these modifiers drives; none for other keys and for Alt or Meta combinations.
const KeyJogRow* keyJogRow(int key, Qt::KeyboardModifiers modifiers);

inline constexpr int kFullJogSpeed = 127;
inline constexpr int kDefaultKeyJogPercent = 50;
// "Key Jog Speed" in per cent of full speed to the speed of a byte, at least 1.
int keyJogSpeed(int percent);

class KeyJog {
 public:
  // Both return whether the key is a jog key (and so is taken).
  bool press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  bool release(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  // Shift pressed or let go while jog keys are held changes their speed.
  void modifiersChanged(Qt::KeyboardModifiers modifiers);
  void clear();  // every held key forgotten
  bool holding() const { return !held_.empty(); }

  int speedPercent() const { return percent_; }
  void setSpeedPercent(int percent);

  // The bytes the held keys ask for; the last pressed key of an axis decides it.
  // Pan and tilt follow the pad's axis combination.
  JogBytes bytes(bool panAxis, bool tiltAxis) const;

 private:
  struct Held {
    int key;
    const KeyJogRow* row;
  };
  std::vector<Held> held_;
  bool fast_ = false;
  int percent_ = kDefaultKeyJogPercent;
};

}  // namespace vt
