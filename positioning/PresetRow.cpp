/*
 * Turns a preset reply into a record and lays records out as fixed-width rows for the list. Angles
 * stay integer hundredths of a degree from decoding to display; floating point enters only where a
 * preset is compared with a reported position.
 */
#include "PresetRow.h"

#include "Bytes.h"

#include <cmath>
#include <cstdlib>

namespace vt {

namespace {
constexpr int kRecordBytes = 10;  // opcode, n, pan, tilt, four lens bytes
constexpr int kFrameTail = 2;     // LRC and ETX, counted in a reply's length

QString field(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }
QString field(int value, int width) { return field(QString::number(value), width); }
}  // namespace

std::optional<PresetRecord> decodePresetReply(const RxBuffer& rx, int length) {
  // At least 12 bytes: the ten of the record plus the two of the tail, so every index read below
  // lies inside the reply.
  if (length < kRecordBytes + kFrameTail) return std::nullopt;
  PresetRecord p;
  p.number = rx[1];
  // The wire carries signed tenths: -123 becomes -1230 hundredths, or -12.30 degrees.
  p.pan = signed16(rx[2], rx[3]) * 10;
  p.tilt = signed16(rx[4], rx[5]) * 10;
  p.zoom1 = rx[6];
  p.focus1 = rx[7];
  p.zoom2 = rx[8];
  p.focus2 = rx[9];
  return p;
}

// The sign is put back by hand because integer division loses it below one degree: -50 gives 0 and
// 50, then "-0.50".
QString formatHundredths(int hundredths) {
  const int a = std::abs(hundredths);
  const QString digits = QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
  return hundredths < 0 ? QLatin1Char('-') + digits : digits;
}

QString formatPresetRow(const PresetRecord& p) {
  const QString blank(QLatin1Char(' '));
  return field(p.number, 4) + blank + field(formatHundredths(p.pan), 8) + blank + field(formatHundredths(p.tilt), 8) +
         blank + field(p.zoom1, 5) + blank + field(p.focus1, 5) + blank + field(p.zoom2, 5) + blank +
         field(p.focus2, 5);
}

QString formatUnreadPresetRow(int n) {
  const QString blank(QLatin1Char(' '));
  const QString none = QStringLiteral("--");
  return field(n, 4) + blank + field(none, 8) + blank + field(none, 8) + blank + field(none, 5) + blank +
         field(none, 5) + blank + field(none, 5) + blank + field(none, 5);
}

// With 12.3 reported, 1234 matches (4 apart) and 1236 does not; 1235 matches both 12.3 and 12.4.
bool presetStandsAt(const PresetRecord& preset, float pan, float tilt) {
  // The unit reports tenths; a preset's hundredths round to the same tenth.
  const auto near = [](int hundredths, float degrees) { return std::abs(hundredths - std::lround(degrees * 100.0)) <= 5; };
  return near(preset.pan, pan) && near(preset.tilt, tilt);
}

}  // namespace vt
