/*
 * Makes the random token and checks a request's copy against it, taking that copy from the header
 * or the handshake's query and gathering differences over the full length instead of stopping at
 * the first.
 */
#include "RemoteAuth.h"

#include <QRandomGenerator>

#include <array>

namespace vt::remote {

QString makeToken() {
  std::array<quint32, 8> words;
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  const QByteArray raw(reinterpret_cast<const char*>(words.data()), sizeof(words));
  return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool tokensEqual(QByteArrayView a, QByteArrayView b) {
  // Every byte of the longer one is looked at, whatever differs first.
  const qsizetype n = std::max(a.size(), b.size());
  // The sizes count too: "a" and "a" followed by a zero byte match in every position, but 1 ^ 2
  // leaves diff at 3.
  unsigned diff = unsigned(a.size() ^ b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    const unsigned y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    diff |= x ^ y;
  }
  return diff == 0;
}

QByteArray requestToken(const HttpRequest& request) {
  const QByteArray auth = request.header("authorization");
  if (auth.size() > 7 && auth.first(7).compare("Bearer ", Qt::CaseInsensitive) == 0) return auth.sliced(7).trimmed();
  if (request.wantsWebSocket()) return request.queryValue("token");
  return {};
}

bool authorized(const HttpRequest& request, const QString& token) {
  const QByteArray given = requestToken(request);
  // With no token set nothing is authorized, not even a request without one.
  return !token.isEmpty() && !given.isEmpty() && tokensEqual(given, token.toLatin1());
}

}  // namespace vt::remote
