/*
 * Builds the HTTP/1.1 replies of the remote control and serialises them to bytes. A reply is made
 * from a JSON object, errors being objects with a single "error" text, and is then written out as
 * status line, headers, blank line and body.
 */
#include "HttpReply.h"

#include <QJsonDocument>

namespace vt::remote {

HttpReply HttpReply::error(int status, const QString& text) {
  return json(status, QJsonObject{{QStringLiteral("error"), text}});
}

HttpReply HttpReply::json(int status, const QJsonObject& object) {
  HttpReply r;
  r.status = status;
  r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
  return r;
}

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // A status not listed still gets a valid status line, with a generic phrase.
    default: return "Error";
  }
}

QByteArray replyBytes(const HttpReply& r) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
  out += "Content-Type: " + r.contentType + "\r\n";
  // The length counts bytes, not characters, since the body is already encoded UTF-8.
  out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
  // Nothing the station answers may be kept or framed by another site.
  out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n";
  // HTTP requires a 401 to name the authentication scheme it expects.
  if (r.status == 401) out += "WWW-Authenticate: Bearer\r\n";
  if (!r.allow.isEmpty()) out += "Allow: " + r.allow + "\r\n";
  // The client is told not to reuse the connection; the empty line ends the headers.
  out += "Connection: close\r\n\r\n";
  return out + r.body;
}

}  // namespace vt::remote
