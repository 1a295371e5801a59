#pragma once
// What the remote control answers: a status, a content type and a body, and
// the bytes of it on the wire. Every answer closes its connection, so a
// client never waits on a connection the station keeps open. Pure code.

#include <QByteArray>
#include <QJsonObject>

namespace vt::remote {

struct HttpReply {
  int status = 200;
  QByteArray contentType = "application/json";
  QByteArray body;
  QByteArray allow;  // the Allow header of a 405

  // {"error": text} with the status.
  static HttpReply error(int status, const QString& text);
  static HttpReply json(int status, const QJsonObject& object);
};

QByteArray reasonPhrase(int status);
QByteArray replyBytes(const HttpReply& reply);

}  // namespace vt::remote
