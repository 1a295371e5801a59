/*
 * Tests a frame against direction, poll and opcode conditions, all of which must hold, and parses
 * a typed opcode list into the bit set that test uses.
 */
#include "FrameFilter.h"

#include <QRegularExpression>

namespace vt {

bool FrameFilter::accepts(const FrameEvent& e) const {
  if (direction == DirectionFilter::Tx && !e.tx) return false;
  if (direction == DirectionFilter::Rx && e.tx) return false;
  if (hidePolls && e.poll) return false;
  if (opcodes.none()) return true;
  // A frame without an opcode (-1) fails once opcodes are picked; the sign check comes first
  // because -1 would become a huge index.
  return e.opcode >= 0 && opcodes.test(std::size_t(e.opcode));
}

namespace {

std::optional<int> hexOpcode(QString t) {
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t = t.mid(2);
  // Two digits at most keep the value within 0-FF, the range of the bit set.
  if (t.isEmpty() || t.size() > 2) return std::nullopt;
  bool ok = false;
  const int v = t.toInt(&ok, 16);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

std::optional<std::bitset<256>> parseOpcodeList(const QString& text) {
  static const QRegularExpression kSeparators(QStringLiteral("[\\s,]+"));
  std::bitset<256> set;
  for (const QString& item : text.split(kSeparators, Qt::SkipEmptyParts)) {
    const QStringList ends = item.split(QLatin1Char('-'));
    if (ends.size() > 2) return std::nullopt;
    // An item without a dash has one part, so front and back are the same: 9F becomes the range 9F
    // to 9F.
    const auto first = hexOpcode(ends.front());
    const auto last = hexOpcode(ends.back());
    if (!first || !last || *first > *last) return std::nullopt;
    for (int op = *first; op <= *last; ++op) set.set(std::size_t(op));
  }
  return set;
}

}  // namespace vt
