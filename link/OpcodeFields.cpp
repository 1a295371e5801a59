/*
 * Renders frame payloads as short readable text, with one function a layout. Byte 0 is not printed
 * as a field, so the fields start at index 1. A layout function first checks the length with has()
 * and falls back to shortFrame, which dumps what did arrive; after that check the small helpers
 * read bytes by index without checks of their own. Bytes beyond a fixed layout are ignored, except
 * by none(), which shows them.
 */
#include "OpcodeFields.h"

#include "Bytes.h"

#include <QStringList>

#include <array>
#include <cstdlib>

namespace vt::fields {

namespace {

const QString kSep = QStringLiteral(" · ");

// The fields a layout needs are there; otherwise the text says what is.
bool has(Bytes p, std::size_t n) { return p.size() >= n; }
// Byte 0 is left out of the dump. The test for empty matters because subspan must not start past
// the end.
QString shortFrame(Bytes p) { return QStringLiteral("short frame: ") + hexText(p.subspan(p.empty() ? 0 : 1)); }

// Reads bytes i and i + 1 unchecked, so the caller must have made sure of i + 2 bytes.
int s16(Bytes p, std::size_t i) { return signed16(p[i], p[i + 1]); }
int u16(Bytes p, std::size_t i) { return unsigned16(p[i], p[i + 1]); }
QString num(int v) { return QString::number(v); }

// Takes four bytes from i: pan in the first two, tilt in the next two, both signed tenths as
// angleText expects.
QString panTilt(Bytes p, std::size_t i, const QString& prefix = {}) {
  return prefix + QStringLiteral("pan ") + angleText(s16(p, i)) + QStringLiteral(" tilt ") + angleText(s16(p, i + 2));
}

// A jog byte: speed in bits 1-7, bit 0 the positive direction (CW, up, in, near).
QString jog(std::uint8_t b) {
  const int speed = b >> 1;
  // Zero speed has no sign, whatever bit 0 says. Otherwise 0x15 gives "+10" and 0x14 gives "-10".
  if (speed == 0) return QStringLiteral("0");
  return (BitIsSet(b, 0) ? QStringLiteral("+") : QStringLiteral("-")) + num(speed);
}

// The names of the set bits of b, from a table indexed by bit.
QStringList bitNames(std::uint8_t b, const std::array<const char*, 8>& names) {
  // A bit with a null name is skipped without a trace. A table written with fewer than eight names
  // is filled up with nulls, so its upper bits are not shown either.
  QStringList out;
  for (int i = 0; i < 8; ++i)
    if (BitIsSet(b, i) && names[std::size_t(i)]) out << QLatin1String(names[std::size_t(i)]);
  return out;
}

// Four unsigned bytes from i, printed as they are; the jog values of a poll have the same labels
// but carry a sign.
QString lens(Bytes p, std::size_t i) {
  return QStringLiteral("zoom1 %1 focus1 %2 zoom2 %3 focus2 %4").arg(p[i]).arg(p[i + 1]).arg(p[i + 2]).arg(p[i + 3]);
}

// Tour entry bytes A and B: camera and preset, blank flag and dwell.
QString tourEntry(std::uint8_t a, std::uint8_t b) {
  // The low six bits are the preset and the top two the camera, which is left out when 0. Bytes
  // 0x83 and 0x85 give "preset 3 cam2 dwell 5 s blank".
  QString t = QStringLiteral("preset %1").arg(a & 0x3F);
  const int cam = a >> 6;
  if (cam != 0) t += QStringLiteral(" cam%1").arg(cam);
  t += QStringLiteral(" dwell %1 s").arg(b & 0x7F);
  if (BitIsSet(b, 7)) t += QStringLiteral(" blank");
  return t;
}

QString cameraPort(std::uint8_t b) {
  static const std::array<const char*, 8> kBaud{"Dis", "9.6", "14.4", "19.2", "28.8", "38.4", "57.6", "115.2"};
  // Three bits cover the eight table entries exactly, so the index needs no range check. 0x25
  // gives "38.4 422": index 5, with bit 5 set.
  return QLatin1String(kBaud[b & 7]) + (BitIsSet(b, 5) ? QStringLiteral(" 422") : QStringLiteral(" 232"));
}

QString cameraTimeout(std::uint8_t v) {
  // Outside 1 to 100 the raw number is shown and not converted. Within it one count is 9 ms, so 10
  // gives "90 ms".
  if (v < 1 || v > 100) return num(v) + QStringLiteral(" (out of range)");
  return num(v * 9) + QStringLiteral(" ms");
}

QString lensCamera(Bytes p, std::size_t i) {
  // Uses three bytes from i; the first is shown in hex, the other two in decimal.
  return QStringLiteral("cfg %1 zoom min %2 focus min %3").arg(hexText(p.subspan(i, 1))).arg(p[i + 1]).arg(p[i + 2]);
}

QString profileAxis(Bytes p, std::size_t i) {
  // Four bytes an axis. The top bit of the first is masked off and not reported, so 0x85 prints as
  // start 5.
  return QStringLiteral("start %1 accel %2 ramp %3 stop %4").arg(p[i] & 0x7F).arg(p[i + 1]).arg(p[i + 2]).arg(p[i + 3]);
}

QString limitName(std::uint8_t index) {
  static const std::array<const char*, 4> kNames{"CW", "CCW", "up", "down"};
  // Bit 7 is ignored, so 0x02 and 0x82 both give "up". An index past the table is printed as a
  // number.
  const int i = index & 0x7F;
  return i < 4 ? QLatin1String(kNames[std::size_t(i)]) : QStringLiteral("index %1").arg(i);
}

}  // namespace

// The sign is written separately because -5 / 10 is 0 and would lose it: -5 gives "-0.50". The
// closing 0 makes two decimals out of tenths, so 123 gives "12.30".
QString angleText(int tenths) {
  const int a = std::abs(tenths);
  return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10) + QLatin1Char('.') +
         QString::number(a % 10) + QLatin1Char('0');
}

QString hexText(Bytes bytes) {
  QString out;
  // Two digits and a space a byte, so the text is built without growing.
  out.reserve(qsizetype(bytes.size()) * 3);
  for (std::uint8_t b : bytes) {
    if (!out.isEmpty()) out += QLatin1Char(' ');
    out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

// For a layout without fields: byte 0 alone gives an empty text, and whatever follows it is shown
// as extra.
QString none(Bytes p) { return p.size() > 1 ? QStringLiteral("extra: ") + rawBytes(p) : QString(); }
QString rawBytes(Bytes p) { return hexText(p.subspan(p.empty() ? 0 : 1)); }

QString poll(Bytes p) {
  if (!has(p, 8)) return shortFrame(p);
  QStringList groups;
  // Bit 3 has no name and is not shown. A flag byte of 0x12 gives "stop, low speed", and with no
  // named bit set the group is left out. The jog groups are there even when all are 0.
  const QStringList flags = bitNames(p[1], {"fault reset", "stop", "override", nullptr, "low speed"});
  if (!flags.isEmpty()) groups << flags.join(QStringLiteral(", "));
  groups << QStringLiteral("pan %1 tilt %2").arg(jog(p[2]), jog(p[3]));
  groups << QStringLiteral("zoom1 %1 focus1 %2 zoom2 %3 focus2 %4").arg(jog(p[4]), jog(p[5]), jog(p[6]), jog(p[7]));
  return groups.join(kSep);
}

QString driveReply(Bytes p) {
  if (!has(p, 12)) return shortFrame(p);
  // This bit says that the angles are a destination. It is told by the "dest" prefix, which is why
  // bit 5 has no name in the table for p[7] below.
  const bool destination = BitIsSet(p[7], 5);
  QStringList groups{panTilt(p, 1, destination ? QStringLiteral("dest ") : QString())};
  // One group a status byte, its set bits by name.
  const QStringList status[] = {
      bitNames(p[7],
               {"moving down", "moving up", "moving CCW", "moving CW", "override", nullptr, "executing", "continuous"}),
      bitNames(p[5], {"pan resolver fault", nullptr, "pan direction fault", "pan timeout", "hard limit CCW",
                      "hard limit CW", "soft limit CCW", "soft limit CW"}),
      bitNames(p[6], {"tilt resolver fault", nullptr, "tilt direction fault", "tilt timeout", "hard limit down",
                      "hard limit up", "soft limit down", "soft limit up"})};
  // A status byte with no named bit set adds no group, so an idle unit gives a short line.
  for (const QStringList& words : status)
    if (!words.isEmpty()) groups << words.join(QStringLiteral(", "));
  groups << lens(p, 8);
  // This reply goes on with camera data: two lengths at 12 and 13, then the bytes of camera 1
  // followed by those of camera 2.
  if (p[0] == 0x31) {
    // The first 12 bytes are already decoded, so their text is kept and the dump added after it.
    if (!has(p, 14)) return groups.join(kSep) + kSep + shortFrame(p);
    const std::size_t n1 = p[12], n2 = p[13];
    QString cam = QStringLiteral("cam %1/%2 bytes").arg(n1).arg(n2);
    const Bytes rest = p.subspan(14);
    // Lengths 2 and 1 with AA BB CC give "cam 2/1 bytes AA BB | CC". If fewer bytes came than the
    // lengths promise, they are dumped without a split, as the boundary may be missing. With both
    // lengths 0 only the counts are shown.
    if (rest.size() < n1 + n2) {
      cam += QStringLiteral(", short: ") + hexText(rest);
    } else if (n1 + n2 > 0) {
      cam += QLatin1Char(' ') + hexText(rest.first(n1)) + QStringLiteral(" | ") + hexText(rest.subspan(n1, n2));
    }
    groups << cam;
  }
  return groups.join(kSep);
}

QString presetNumber(Bytes p) { return has(p, 2) ? QStringLiteral("preset %1").arg(p[1]) : shortFrame(p); }
QString anglePair(Bytes p) { return has(p, 5) ? panTilt(p, 1) : shortFrame(p); }
QString offsetsReply(Bytes p) { return has(p, 5) ? panTilt(p, 1, QStringLiteral("offset ")) : shortFrame(p); }

QString storePreset(Bytes p) {
  return has(p, 6) ? QStringLiteral("preset %1: ").arg(p[1]) + panTilt(p, 2) : shortFrame(p);
}

QString presetRecord(Bytes p) {
  // Ten bytes: byte 0, the preset, four of angles from 2 and four of lens positions from 6.
  if (!has(p, 10)) return shortFrame(p);
  return QStringLiteral("preset %1: ").arg(p[1]) + panTilt(p, 2) + QLatin1Char(' ') + lens(p, 6);
}

QString tourOnly(Bytes p) { return has(p, 2) ? QStringLiteral("tour %1").arg(p[1]) : shortFrame(p); }
QString tourStep(Bytes p) { return has(p, 3) ? QStringLiteral("tour %1 step %2").arg(p[1]).arg(p[2]) : shortFrame(p); }
// The entry's two bytes follow the tour number here; tourStepEntry has a step number in between,
// so there they start at 3.
QString tourAppend(Bytes p) {
  return has(p, 4) ? QStringLiteral("tour %1: ").arg(p[1]) + tourEntry(p[2], p[3]) : shortFrame(p);
}
QString tourStepEntry(Bytes p) {
  return has(p, 5) ? QStringLiteral("tour %1 step %2: ").arg(p[1]).arg(p[2]) + tourEntry(p[3], p[4]) : shortFrame(p);
}

QString tourEntryReply(Bytes p) {
  if (!has(p, 3)) return shortFrame(p);
  // 255 in the place of the step means there is no entry, and such a reply may end after three
  // bytes. A real step needs all five.
  if (p[2] == 255) return QStringLiteral("tour %1: no entry").arg(p[1]);
  return has(p, 5) ? tourStepEntry(p) : shortFrame(p);
}

QString tourCountReply(Bytes p) {
  if (!has(p, 3)) return shortFrame(p);
  // 255 is a marker here and not a count, so it must be tested before the number is printed.
  if (p[2] == 255) return QStringLiteral("tour %1: corrupt").arg(p[1]);
  return QStringLiteral("tour %1: %2 entries").arg(p[1]).arg(p[2]);
}

QString tourStarted(Bytes p) {
  if (!has(p, 2)) return shortFrame(p);
  // 255 in the place of the tour number means that nothing was started.
  return p[1] == 255 ? QStringLiteral("empty tour") : QStringLiteral("tour %1 started").arg(p[1]);
}

QString cameraPorts(Bytes p) {
  return has(p, 3) ? QStringLiteral("cam1 ") + cameraPort(p[1]) + kSep + QStringLiteral("cam2 ") + cameraPort(p[2])
                   : shortFrame(p);
}

QString lensConfig(Bytes p) {
  // Three bytes a camera, from 1 and from 4, which with byte 0 makes the seven required.
  return has(p, 7) ? QStringLiteral("cam1 ") + lensCamera(p, 1) + kSep + QStringLiteral("cam2 ") + lensCamera(p, 4)
                   : shortFrame(p);
}

QString cameraTransmit(Bytes p) {
  if (!has(p, 2)) return shortFrame(p);
  // Bit 7 picks the camera and the other bits are the length: 0x83 gives "cam2 3 bytes".
  const std::size_t n = p[1] & 0x7F;
  QString t = QStringLiteral("cam%1 %2 bytes").arg(BitIsSet(p[1], 7) ? 2 : 1).arg(n);
  const Bytes data = p.subspan(2);
  // A shortage is named and what came is shown. Bytes past the length are left out, and a length
  // of 0 ends the text after the count.
  if (data.size() < n) return t + QStringLiteral(", short: ") + hexText(data);
  return n ? t + QLatin1Char(' ') + hexText(data.first(n)) : t;
}

QString videoPower(Bytes p) {
  if (!has(p, 2)) return shortFrame(p);
  const std::uint8_t b = p[1];
  // Bits 0 and 1 are read together: 0 is blank, 1 is cam1, 2 is cam2 and 3 is both.
  QString video = BitIsSet(b, 0) ? QStringLiteral("video cam1") : QStringLiteral("video blank");
  if (BitIsSet(b, 1)) video = BitIsSet(b, 0) ? QStringLiteral("video cam1+cam2") : QStringLiteral("video cam2");
  QStringList groups{video};
  groups << QStringLiteral("power cam1 %1 cam2 %2")
                .arg(BitIsSet(b, 2) ? QStringLiteral("on") : QStringLiteral("off"),
                     BitIsSet(b, 3) ? QStringLiteral("on") : QStringLiteral("off"));
  // Named only when set, unlike the power bits, which are shown as on or off either way.
  if (BitIsSet(b, 6)) groups << QStringLiteral("store as power-up state");
  return groups.join(kSep);
}

QString cameraTimeouts(Bytes p) {
  return has(p, 3) ? QStringLiteral("cam1 ") + cameraTimeout(p[1]) + QStringLiteral(" cam2 ") + cameraTimeout(p[2])
                   : shortFrame(p);
}

QString auxOutputs(Bytes p) {
  if (!has(p, 2)) return shortFrame(p);
  // Only the low four bits have names, so a byte with nothing but upper bits set also reads "all
  // off".
  const QStringList on = bitNames(p[1], {"cam1 aux1", "cam1 aux2", "cam2 aux1", "cam2 aux2"});
  return on.isEmpty() ? QStringLiteral("all off") : on.join(QStringLiteral(", ")) + QStringLiteral(" on");
}

QString softLimitRequest(Bytes p) { return has(p, 2) ? QStringLiteral("limit ") + limitName(p[1]) : shortFrame(p); }
// Starts like the request and adds the limit's angle in bytes 2 and 3.
QString softLimitReply(Bytes p) {
  return has(p, 4) ? QStringLiteral("limit ") + limitName(p[1]) + QLatin1Char(' ') + angleText(s16(p, 2))
                   : shortFrame(p);
}

QString rampRates(Bytes p) {
  // The top bit of each rate is masked off, so 0x85 prints as 5.
  return has(p, 3) ? QStringLiteral("pan rate %1 tilt rate %2").arg(p[1] & 0x7F).arg(p[2] & 0x7F) : shortFrame(p);
}

QString centreReply(Bytes p) {
  // Signed values printed as whole numbers, not turned into angles by angleText.
  return has(p, 5) ? QStringLiteral("centre pan %1 tilt %2").arg(s16(p, 1)).arg(s16(p, 3)) : shortFrame(p);
}

QString motionProfile(Bytes p) {
  // Four bytes an axis, pan from 1 and tilt from 5, which with byte 0 makes nine.
  return has(p, 9) ? QStringLiteral("pan ") + profileAxis(p, 1) + kSep + QStringLiteral("tilt ") + profileAxis(p, 5)
                   : shortFrame(p);
}

QString directionBits(Bytes p) {
  return has(p, 2) ? QStringLiteral("direction bits ") + hexText(p.subspan(1, 1)) : shortFrame(p);
}
QString commTimeout(Bytes p) { return has(p, 2) ? QStringLiteral("timeout %1 s").arg(p[1]) : shortFrame(p); }
// Only the low two bits count, so 0x07 gives "mode 3".
QString heaterMode(Bytes p) { return has(p, 2) ? QStringLiteral("mode %1").arg(p[1] & 3) : shortFrame(p); }
QString maxStepRates(Bytes p) {
  return has(p, 3) ? QStringLiteral("pan max %1 tilt max %2").arg(p[1]).arg(p[2]) : shortFrame(p);
}

QString firmware(Bytes p) {
  if (!has(p, 6)) return shortFrame(p);
  // The date is sent as day, month, year in bytes 3 to 5 and printed in the reverse order. The
  // year counts from 2000, so 9 gives 2009, and day and month are padded to two digits.
  return QStringLiteral("revision %1.%2 of %3-%4-%5")
      .arg(p[1])
      .arg(p[2])
      .arg(2000 + p[5])
      .arg(p[4], 2, 10, QLatin1Char('0'))
      .arg(p[3], 2, 10, QLatin1Char('0'));
}

QString indexReadings(Bytes p) {
  return has(p, 5) ? QStringLiteral("index pan %1 tilt %2").arg(s16(p, 1)).arg(s16(p, 3)) : shortFrame(p);
}

QString unitId(Bytes p) { return has(p, 2) ? QStringLiteral("ID %1").arg(p[1]) : shortFrame(p); }

QString stepRatesRequest(Bytes p) {
  // Byte 1 is not shown and the values start at 2. The reply has no such byte, so its values start
  // at 1.
  return has(p, 6) ? QStringLiteral("min %1 max %2").arg(u16(p, 2)).arg(u16(p, 4)) : shortFrame(p);
}
QString stepRatesReply(Bytes p) {
  return has(p, 5) ? QStringLiteral("min %1 max %2").arg(u16(p, 1)).arg(u16(p, 3)) : shortFrame(p);
}

QString encoderSetup(Bytes p) {
  if (!has(p, 12)) return shortFrame(p);
  // Only bits 0 to 2 have names; with none of them set the text says "no flags", so the group is
  // never empty.
  QStringList flags = bitNames(p[1], {"pan encoder", "tilt encoder", "continuous"});
  QString t = flags.isEmpty() ? QStringLiteral("no flags") : flags.join(QStringLiteral(", "));
  // Five unsigned 16-bit values follow the flag byte, filling bytes 2 to 11. The one offset stands
  // between the pan pair and the tilt pair, in the order of the bytes.
  return t + kSep +
         QStringLiteral("pan up %1 down %2 offset %3 · tilt up %4 down %5")
             .arg(u16(p, 2))
             .arg(u16(p, 4))
             .arg(u16(p, 6))
             .arg(u16(p, 8))
             .arg(u16(p, 10));
}

}  // namespace vt::fields
