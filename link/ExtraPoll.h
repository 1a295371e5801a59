#pragma once
// The fast link's extra poll, as a pure decision in virtual time. A change of
// a jog byte, a Stop or a Fault Reset should reach the unit at wire speed, not
// at the next 100 ms tick: with the fast link on, the poll that carries it
// goes out at once on an idle line, or right after the answer to the frame
// still on it. Extra polls are spaced at least kExtraPollSpacingMs after the
// last poll, so that a stream of small changes (a gamepad stick) cannot
// flood the line. With the fast link off nothing changes: the tick carries it.

#include <QtGlobal>

namespace vt {

inline constexpr qint64 kExtraPollSpacingMs = 25;

enum class ExtraPollWhen {
  AtTick,       // no extra poll: the next poll tick carries the change
  Now,          // write the poll now
  AfterAnswer,  // a frame awaits its answer: ask again when it has come (or timed out)
  At,           // the line is free but a poll went too recently: write it at atMs
};

struct ExtraPollDecision {
  ExtraPollWhen when = ExtraPollWhen::AtTick;
  qint64 atMs = 0;  // for At: the earliest moment the spacing allows
  friend bool operator==(const ExtraPollDecision&, const ExtraPollDecision&) = default;
};

// lastPollMs: when the last poll (a tick's or an extra one) was written, or
// a negative value before the first.
ExtraPollDecision extraPollWhen(qint64 nowMs, qint64 lastPollMs, bool frameUnanswered, bool fastLink);

}  // namespace vt
