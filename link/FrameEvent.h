#pragma once
// One frame's whole story, told once when the frame was written or received:
// which way it went, when, to or from which address, the bytes as they
// crossed the wire, the payload they carried, its opcode, whether it was a
// poll (or the answer to one), and for what was received its outcome and the
// time since the command it answers.
//
// The link raises it once per frame: after the write, or once the reply has
// been dispatched, so that a listener sees the state the reply produced.

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vt {

enum class FrameOutcome {
  Sent,          // a command written to the port
  Good,          // a reply whose LRC held, in time for its command
  Late,          // a reply whose LRC held, after its command's reply timeout
  BadLrc,        // a complete reply whose LRC failed
  WrongAddress,  // a complete reply, sound in itself, from an address other than the unit's
  Overrun,       // a reply that did not fit the receive buffer before its ETX
  Noise,         // bytes without a frame: no ACK, nothing after it, or cut short
};

// "good", "late", "bad LRC", "wrong address", "overrun", "noise"; empty for Sent.
QString outcomeText(FrameOutcome o);

// The reply's LRC held: it was dispatched (in time or late).
constexpr bool lrcHeld(FrameOutcome o) { return o == FrameOutcome::Good || o == FrameOutcome::Late; }

// What a frame on the wire showed of its checksum, as a frame log keeps it:
// a command sent carries none to check, a received frame held its LRC or
// failed it, and noise, an overrun or a frame cut short has none.
enum class LrcCheck { None, Held, Failed };
LrcCheck lrcCheckOf(FrameOutcome o);

struct FrameEvent {
  bool tx = true;
  qint64 timeUs = 0;                  // the link's clock
  int address = -1;                   // as written or read; -1 when none was read
  QByteArray wire;                    // every byte written, or every byte the receive event took from the port
  std::vector<std::uint8_t> payload;  // opcode first, unstuffed, without LRC and ETX
  int opcode = -1;                    // payload[0], -1 when there is none
  bool poll = false;                  // a poll, or the answer to one
  FrameOutcome outcome = FrameOutcome::Sent;
  qint64 latencyUs = -1;  // received: time since the last frame written; -1 when none was written
  // The bytes the frame carried after its payload: a command's LRC; a reply's
  // LRC and ETX as stored (its ETX alone when nothing came between address
  // and ETX); none for a reply cut short.
  std::array<std::uint8_t, 2> tail{};
  int tailSize = 0;

  // The dump the analyzer window shows: for a command "02 01 31 ... 03"; for
  // a reply every byte stored from the ACK on, each followed by a space.
  // Empty for bytes that held no address. Formatted on each call, from the
  // fields above: most frames are never shown, so none pays for it up front.
  QString dump() const;
  // The byte the dump's third token stands for (characters 7 and 8, where a
  // command's opcode shows unless its address is stuffed), without formatting
  // the dump; -1 when the dump has no third token.
  int thirdDumpToken() const;
};

}  // namespace vt

Q_DECLARE_METATYPE(vt::FrameEvent)
