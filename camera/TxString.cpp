/*
 * Turns the text of a transmit box into bytes and wraps them in the passthrough command. The hex
 * and ASCII parsers each return bytes and the text to show afterwards, or a refusal with its
 * message. The length limit and the CR are handled once, after either parser has succeeded.
 */
#include "TxString.h"

#include "CodePage1252.h"

#include <QList>

namespace vt {

namespace {

TxString refused(const QString& title, const QString& text) {
  TxString t;
  t.title = title;
  t.text = text;
  return t;
}

// Only the sixteen digits count: no other character maps to one, whatever
// its case mapping (U+FB00 "ff" is not two F's).
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

TxString parseHex(const QString& box) {
  // Only the space character is dropped; any other white space fails the parse.
  const QString digits = QString(box).remove(QLatin1Char(' '));
  const QString title = QStringLiteral("Bad Hex TX String");
  // This check must come before the loop, which reads digits in pairs and would otherwise run past
  // the end. An empty box passes it and gives no bytes.
  if (digits.size() % 2 != 0)
    return refused(title, QStringLiteral("The Hex Transmit String Must Have An EVEN Number Of Characters And Must "
                                         "Include Leading Zeros."));
  TxString t;
  for (qsizetype i = 0; i < digits.size(); i += 2) {
    const int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
    if (hi < 0 || lo < 0)
      return refused(title, QStringLiteral("The Hex Transmit String Could Not Be Parsed. Be Sure To Only Use 0-9 "
                                           "and A-F."));
    t.bytes.push_back(static_cast<std::uint8_t>(16 * hi + lo));
  }
  // For example "1 b0 3" becomes the bytes 1B 03 and the text "1B 03 ". The trailing space does no
  // harm, as spaces are dropped when the box is parsed again.
  for (std::uint8_t b : t.bytes) t.normalised += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  t.ok = true;
  return t;
}

TxString parseAscii(const QString& box) {
  TxString t;
  // Going by code points keeps a surrogate pair together, so the message names one whole
  // character.
  for (const char32_t c : box.toUcs4()) {
    const std::optional<std::uint8_t> byte = cp1252Byte(c);
    if (!byte) {
      const QString code = QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
      return refused(QStringLiteral("Bad ASCII TX String"),
                     QStringLiteral("The Character \"%1\" (U+%2) Has No Code In The Windows-1252 Code Page And "
                                    "Cannot Be Sent.")
                         .arg(QString::fromUcs4(&c, 1), code));
    }
    t.bytes.push_back(*byte);
  }
  t.normalised = box;
  t.ok = true;
  return t;
}

}  // namespace

TxString parseTxString(const QString& box, bool hex, bool cr) {
  TxString t = hex ? parseHex(box) : parseAscii(box);
  if (!t.ok) return t;
  const QString title = QStringLiteral("TX String Too Long");
  if (t.bytes.size() > std::size_t(kMaxCameraBytes))
    return refused(title, QStringLiteral("The Transmit String Is Greater Than 80 Bytes."));
  // Exactly 80 bytes pass without CR but are refused with it; 79 bytes and a CR just fit.
  if (cr && t.bytes.size() == std::size_t(kMaxCameraBytes))
    return refused(title, QStringLiteral("With The Added CR The Transmit String Is Greater Than 80 Bytes."));
  // The CR goes into the bytes but not into normalised, so sending the same box again does not add
  // a second one.
  if (cr) t.bytes.push_back(kCarriageReturn);
  return t;
}

std::vector<std::uint8_t> CameraPassthroughCommand(int camera, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> p;
  p.reserve(bytes.size() + 2);
  p.push_back(0x62);
  // The top bit selects the camera and the low seven hold the byte count: 3 bytes for camera 1
  // give 0x83. The 80-byte limit of parseTxString keeps the count within seven bits; a caller with
  // other bytes must keep to that too.
  p.push_back(static_cast<std::uint8_t>((camera ? 0x80 : 0) | (bytes.size() & 0x7F)));
  for (std::uint8_t b : bytes) p.push_back(b);
  return p;
}

}  // namespace vt
