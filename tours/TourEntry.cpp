/*
 * Packs an entry into its two bytes, formats it as a fixed-width row and decides where a reply's
 * row goes, without keeping any state.
 */
#include "TourEntry.h"

namespace vt {

namespace {

constexpr std::uint8_t kReadOpcode = 0x51;
constexpr std::uint8_t kReplaceOpcode = 0x55;

// Every field but the step fits its width; a step of a corrupt tour (100-254) widens the row.
QString right(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char(' ')); }

}  // namespace

// Preset 5, Camera1, 10 seconds and blank give A = 0x40 | 5 = 0x45 and B = 0x80 | 10 = 0x8A. The
// masks keep an oversized preset or dwell out of the neighbouring bits.
EntryBytes packEntry(const TourEntry& e) {
  const int a = (int(e.camera) << 6) | (e.preset & 0x3F);
  const int b = (e.blank ? 0x80 : 0) | (e.dwell & 0x7F);
  return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
}

QString formatTourRow(int step, EntryBytes bytes) {
  const bool blank = (bytes.b & 0x80) != 0;
  return right(step, 2) + QStringLiteral("   Pre ") + right(bytes.a & 0x3F, 2) + QStringLiteral("  ") +
         right(bytes.b & 0x7F, 3) + QStringLiteral(" Secs  ") + right(bytes.a >> 6, 2) + QStringLiteral("     ") +
         (blank ? QStringLiteral("Y ") : QStringLiteral("N "));
}

QString formatUnreadTourRow(int step) { return right(step, 2) + QStringLiteral("   Pre --   -- Secs  --     --"); }

QString dwellText(int seconds) {
  return QStringLiteral("Dwell %1 %2").arg(seconds).arg(seconds == 1 ? QStringLiteral("Sec") : QStringLiteral("Secs"));
}

// With 5 rows, a read of step 4 is InPlace, 5 is Append and 6 is Ignore. For step 4, a replace
// reply gives ReplaceLast but an append reply gives Append.
Placement placeEntry(int rows, int step, std::uint8_t opcode) {
  if (step == kNoStep) return Placement::Ignore;
  if (opcode == kReadOpcode)
    return step < rows ? Placement::InPlace : step == rows ? Placement::Append : Placement::Ignore;
  if (step < rows - 1) return Placement::InPlace;
  if (step < rows && opcode == kReplaceOpcode) return Placement::ReplaceLast;
  return Placement::Append;
}

}  // namespace vt
