#pragma once
// The simulator program's fault switches, typed one a line on its standard
// input (and given as options at start): silent on|off, corrupt on|off,
// noise on|off, wrong-address on|off, slow MS, address N, restart (the unit
// is switched off and on: what it does not store is lost), restart --factory
// (every setting, preset and tour back to the factory's, the address kept), hangup, quit; the
// platform's status switches NAME on|off (statusSwitchNames(): a fault or a
// hard limit of an axis, or a corrupt tour) and continuous on|off (continuous rotation); the line noise: ber RATE, drop
// RATE, insert RATE (probabilities, 0-1, per bit or per byte) and burst MS (for MS milliseconds from now every byte
// either way arrives as garbage); drop-reply OPCODE[:N] and spoil-reply
// OPCODE[:N] (the next N replies to that opcode are left unsent, or sent with
// a wrong LRC).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vt::sim {

class SimUnit;

enum class ConsoleAction { None, Hangup, Quit };

struct ConsoleResult {
  bool ok = true;
  ConsoleAction action = ConsoleAction::None;
  QString message;  // what went wrong, for the operator
};

// Applies one line to the unit at once; hangup and quit are left to the caller.
ConsoleResult applyConsoleLine(const QString& line, SimUnit& unit);

// pan-resolver, pan-direction, pan-timeout, pan-ccw-hard, pan-cw-hard and the same for tilt (down, up);
// tour1-corrupt to tour3-corrupt (the tour's count reads 255).
QStringList statusSwitchNames();

std::optional<int> parseAddress(const QString& text);       // 0-99
std::optional<int> parseSlowMs(const QString& text);        // 0-60000
std::optional<int> parseBaud(const QString& text);          // 1-4000000
std::optional<double> parseNoiseRate(const QString& text);  // 0-1

// The argument of drop-reply and spoil-reply: OPCODE[:N], the opcode in
// hexadecimal (40 or 0x40), N replies in decimal (1 when left out, 0 ends it).
struct ReplyCount {
  std::uint8_t opcode = 0;
  int count = 1;
};
std::optional<ReplyCount> parseReplyCount(const QString& text);

}  // namespace vt::sim
