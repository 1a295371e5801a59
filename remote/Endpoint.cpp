/*
 * Parses the listening address and port from text and formats them back, refusing malformed input
 * with nullopt instead of falling back to a default.
 */
#include "Endpoint.h"

namespace vt::remote {

std::optional<QHostAddress> parseAddress(const QString& text) {
  QString t = text.trimmed();
  // Brackets are optional here: "[::1]" and "::1" give the same address.
  if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) t = t.mid(1, t.size() - 2);
  if (t.contains(QLatin1Char('%'))) return std::nullopt;  // no scoped addresses
  QHostAddress a;
  if (t.isEmpty() || !a.setAddress(t)) return std::nullopt;
  return a;
}

std::optional<Endpoint> parseEndpoint(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
  // A bare IPv6 address has colons but no port after a bracket.
  const bool hasAddress = colon > 0 && (!t.contains(QLatin1Char('[')) ? t.count(QLatin1Char(':')) == 1 : t.at(colon - 1) == QLatin1Char(']'));
  // "8080" has no colon and is a port alone. "[::1]:8080" passes because a bracket precedes its
  // last colon; "::1" and ":8080" are refused.
  if (colon >= 0 && !hasAddress) return std::nullopt;
  Endpoint e;
  const QString portText = hasAddress ? t.mid(colon + 1) : t;
  bool ok = false;
  const uint port = portText.toUInt(&ok);
  // toUInt accepts a leading plus, so "+80" is turned away separately.
  if (!ok || port < 1 || port > 65535 || portText.startsWith(QLatin1Char('+'))) return std::nullopt;
  e.port = quint16(port);
  if (hasAddress) {
    const auto a = parseAddress(t.left(colon));
    if (!a) return std::nullopt;
    e.address = *a;
  }
  return e;
}

QString Endpoint::addressText() const { return address.toString(); }

QString Endpoint::url() const {
  // An IPv6 host needs brackets, or its colons would run into the port's.
  const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(addressText())
                                                                            : addressText();
  return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

}  // namespace vt::remote
