#pragma once
// The remote control's token: random, made once, compared in constant time.
// A request carries it as "Authorization: Bearer TOKEN"; a WebSocket
// handshake, which a browser cannot give that header, may carry it as
// ?token=TOKEN instead.

#include "HttpRequest.h"

#include <QByteArray>
#include <QString>

namespace vt::remote {

// 32 random bytes from the system's generator, as 43 characters of base64url.
QString makeToken();
// Whether a and b are equal, in a time that depends on their lengths only.
bool tokensEqual(QByteArrayView a, QByteArrayView b);
// The token the request carries: the bearer header, else (for a WebSocket handshake) the query's.
QByteArray requestToken(const HttpRequest& request);
bool authorized(const HttpRequest& request, const QString& token);

}  // namespace vt::remote
