/*
 * Turns a FrameEvent into display text cell by cell: frameRow asks columnText for each column in
 * enum order, and rowLine joins such a row into one padded line. The width and title tables are
 * indexed by that same enum, so a new column needs its entry at the matching position in both, and
 * a case in columnText.
 */
#include "FrameRow.h"

#include "Opcodes.h"

#include <array>

namespace vt {

namespace {

// Microseconds to milliseconds with one decimal: 12345 gives "12.3".
QString millis(qint64 us) { return QString::number(double(us) / 1000.0, 'f', 1); }

// Blank for sent frames, for noise, and when the latency is negative, which counts as not known.
QString latencyText(const FrameEvent& e) {
  if (e.tx || e.latencyUs < 0 || e.outcome == FrameOutcome::Noise) return {};
  return millis(e.latencyUs);
}

}  // namespace

int columnChars(int column) {
  static constexpr std::array<int, ColCount> kChars{10, 3, 4, 3, 22, 0, 13, 12};
  return column >= 0 && column < ColCount ? kChars[std::size_t(column)] : 0;
}

QString columnTitle(int column) {
  static const std::array<const char*, ColCount> kTitles{"Time (ms)", "Dir",    "Addr",    "Op",
                                                         "Name",      "Fields", "Outcome", "Latency (ms)"};
  return column >= 0 && column < ColCount ? QLatin1String(kTitles[std::size_t(column)]) : QString();
}

bool columnRightAligned(int column) { return column == ColTime || column == ColLatency; }

QString columnText(const FrameEvent& e, int column) {
  switch (column) {
    case ColTime:
      return millis(e.timeUs);
    case ColDirection:
      return e.tx ? QStringLiteral("TX") : QStringLiteral("RX");
    case ColAddress:
      return e.address >= 0 ? QString::number(e.address) : QString();
    case ColOpcode:
      // Zero-padded to two hex digits, so opcode 10 shows as "0A".
      return e.opcode >= 0 ? QStringLiteral("%1").arg(e.opcode, 2, 16, QLatin1Char('0')).toUpper() : QString();
    case ColName:
      return e.outcome == FrameOutcome::Noise ? QString() : frameName(e.tx, e.payload);
    case ColFields:
      // What noise carried is shown as it came.
      if (e.outcome == FrameOutcome::Noise || e.outcome == FrameOutcome::Overrun)
        return QString::fromLatin1(e.wire.toHex(' ').toUpper());
      // A reply with a bad LRC still gets its payload decoded here; the outcome column tells it
      // apart.
      return frameFields(e.tx, e.payload);
    case ColOutcome:
      return outcomeText(e.outcome);
    case ColLatency:
      return latencyText(e);
    default:
      return {};
  }
}

QStringList frameRow(const FrameEvent& e) {
  QStringList row;
  for (int c = 0; c < ColCount; ++c) row << columnText(e, c);
  return row;
}

}  // namespace vt

namespace vt {

QString rowLine(const QStringList& columns) {
  // The fields, of any length, go last so that the other columns line up.
  QString line;
  for (int c = 0; c < columns.size(); ++c) {
    if (c == ColFields) continue;
    const int w = columnChars(c);
    // Justifying pads but never cuts, so a text wider than its column shifts the rest of the line.
    line += (columnRightAligned(c) ? columns[c].rightJustified(w) : columns[c].leftJustified(w)) + QStringLiteral("  ");
  }
  // A row too short to hold the fields is accepted and simply ends without them.
  if (columns.size() > ColFields) line += columns[ColFields];
  while (line.endsWith(QLatin1Char(' '))) line.chop(1);
  return line;
}

}  // namespace vt
