/*
 * Turns log text into rows in one forward pass: each line is parsed, timed against the first
 * frame, decoded and formatted, while a LastCommand record carries what links a reply to the
 * command before it. Lines that do not parse as frames are copied through and leave that record
 * alone.
 */
#include "LogDecoder.h"

#include "FrameLog.h"
#include "FrameRow.h"
#include "Opcodes.h"
#include "WireDecode.h"

#include <QDateTime>

namespace vt {

namespace {

const QString kNoReply = QStringLiteral("(no reply)");

QDateTime lineTime(QStringView line) {
  return QDateTime::fromString(line.left(line.indexOf(QLatin1Char(' '))).toString(),
                               QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// What the decoder knows of the command a reply answers.
struct LastCommand {
  bool seen = false;
  bool answered = true;
  int address = -1;
  bool broadcast = false;  // the unit ID's get or set to address 0, which any unit answers
  bool poll = false;
  qint64 timeUs = 0;
};

}  // namespace

QStringList decodeLog(const QString& logText) {
  QStringList out{rowLine([] {
    QStringList titles;
    for (int c = 0; c < ColCount; ++c) titles << columnTitle(c);
    return titles;
  }())};
  QDateTime first;
  LastCommand last;
  for (QStringView line : QStringView(logText).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const auto logged = parseLogLine(line);
    if (!logged) {
      out << line.toString();
      continue;
    }
    const QDateTime when = lineTime(line);
    if (!first.isValid()) first = when;
    // Both stamps have millisecond resolution, so a frame 250 ms after the first gets 250000.
    const qint64 timeUs = first.msecsTo(when) * 1000;
    // The gap shows only when the next command turns up; the check after the loop covers a log
    // that ends on a command.
    if (logged->tx && last.seen && !last.answered) out << kNoReply;
    // A broadcast is answered from the unit's own address.
    const int unit = logged->tx || last.broadcast ? -1 : last.address;
    FrameEvent e = frameFromWire(logged->tx, logged->bytes, unit);
    e.timeUs = timeUs;
    if (e.tx) {
      e.poll = e.opcode == op::kPoll;
      last = {true, false, e.address, e.address == 0 && e.opcode == op::kUnitId, e.poll, timeUs};
    } else if (last.seen) {
      e.poll = last.poll;
      e.latencyUs = timeUs - last.timeUs;
      // Noise leaves the command open, so a real reply after it still counts. A second good reply
      // to the same command is marked Late.
      if (e.outcome != FrameOutcome::Noise) {
        if (last.answered && e.outcome == FrameOutcome::Good) e.outcome = FrameOutcome::Late;
        last.answered = true;
      }
    }
    out << rowLine(frameRow(e));
  }
  if (last.seen && !last.answered) out << kNoReply;
  return out;
}

}  // namespace vt
