/*
 * Converts between the text of a network port and a NetAddress. parseNetAddress takes off the
 * scheme, splits host from port and tests each by its characters, and url() puts the same parts
 * together again. Any failed step gives nullopt, so a caller never gets a half-filled address.
 */
#include "NetAddress.h"

namespace vt {

namespace {

constexpr QLatin1StringView kRawScheme("tcp://");
constexpr QLatin1StringView kRfc2217Scheme("rfc2217://");

bool isNameChar(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-') ||
         c == QLatin1Char('_');
}

// Only the characters are tested, not how they are grouped; the dot admits an address with an IPv4
// tail.
bool isIpv6Char(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char(':') || c == QLatin1Char('.');
}

bool allOf(const QString& s, bool (*ok)(QChar)) {
  for (QChar c : s)
    if (!ok(c)) return false;
  return !s.isEmpty();
}

std::optional<quint16> parsePort(const QString& s) {
  // Five digits at most keep toInt from overflowing, and the digit test rules out signs and
  // spaces. "65536" passes both and fails the range check.
  if (s.isEmpty() || s.size() > 5) return std::nullopt;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const int n = s.toInt();
  if (n < 1 || n > 65535) return std::nullopt;
  return quint16(n);
}

}  // namespace

QString NetAddress::url() const {
  const QLatin1StringView scheme = kind == NetKind::Raw ? kRawScheme : kRfc2217Scheme;
  // Brackets keep the colons of an IPv6 host apart from the one before the port.
  const QString h = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
  return QStringLiteral("%1%2:%3").arg(scheme, h).arg(port);
}

QString NetAddress::hostAndPort() const { return QStringLiteral("%1 port %2").arg(host).arg(port); }

bool isNetworkMapping(const QString& text) {
  const QString t = text.trimmed();
  return t.startsWith(kRawScheme, Qt::CaseInsensitive) || t.startsWith(kRfc2217Scheme, Qt::CaseInsensitive);
}

std::optional<NetAddress> parseNetAddress(const QString& text) {
  const QString t = text.trimmed();
  NetAddress a;
  QString rest;
  if (t.startsWith(kRawScheme, Qt::CaseInsensitive)) {
    a.kind = NetKind::Raw;
    rest = t.mid(kRawScheme.size());
  } else if (t.startsWith(kRfc2217Scheme, Qt::CaseInsensitive)) {
    a.kind = NetKind::Rfc2217;
    rest = t.mid(kRfc2217Scheme.size());
  } else {
    return std::nullopt;
  }
  QString portText;
  if (rest.startsWith(QLatin1Char('['))) {
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    // In "[::1]:2000" the bracket closes at index 4, so the host is the 3 characters from 1 and
    // the port starts at 6. When nothing follows the bracket, mid gives an empty text and the
    // comparison fails.
    if (close < 0 || rest.mid(close + 1, 1) != QLatin1String(":")) return std::nullopt;
    a.host = rest.mid(1, close - 1);
    portText = rest.mid(close + 2);
    // The colon is required, so a name or an IPv4 address in brackets is refused.
    if (!allOf(a.host, isIpv6Char) || !a.host.contains(QLatin1Char(':'))) return std::nullopt;
  } else {
    // An IPv6 address without brackets is split at its last colon too, but the colons left in the
    // host then fail isNameChar.
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    a.host = rest.left(colon);
    portText = rest.mid(colon + 1);
    if (!allOf(a.host, isNameChar)) return std::nullopt;
  }
  const std::optional<quint16> port = parsePort(portText);
  if (!port) return std::nullopt;
  a.port = *port;
  return a;
}

}  // namespace vt
