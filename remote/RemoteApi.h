#pragma once
// The remote control's answers, away from the sockets: a request from a peer
// is counted against the peer's rate, then the panel's files are served to
// anyone, and everything below /api/ needs the token:
//
//   GET  /api/status                 the status object
//   POST /api/stop, /api/fault-reset, /api/home, /api/move, /api/jog,
//        /api/preset/N/recall, /api/tour/N/run
//   GET  /api/events                 the WebSocket (the server upgrades it)
//
// A WebSocket message {"path": "/api/...", "body": {...}} runs the same
// commands; its answer is {"reply": {"path", "status", ...}}.

#include "CommandRunner.h"
#include "HttpReply.h"
#include "HttpRequest.h"
#include "RateLimit.h"
#include "RemoteTarget.h"
#include "StaticFiles.h"

#include <QJsonObject>
#include <QString>

namespace vt::remote {

inline constexpr char kEventsPath[] = "/api/events";

class RemoteApi {
 public:
  RemoteApi(RemoteTarget& target, Clock& clock, const QString& webFolder);

  void setToken(const QString& token) { token_ = token; }
  const QString& token() const { return token_; }

  HttpReply handle(const HttpRequest& request, const QString& peer);
  // The checks before a WebSocket handshake goes on: nullopt when it may, else the refusal.
  std::optional<HttpReply> refuseUpgrade(const HttpRequest& request, const QString& peer);
  // A text message of a WebSocket client.
  QJsonObject message(QByteArrayView text, const QString& peer);
  QJsonObject status() const;

 private:
  std::optional<HttpReply> gate(const HttpRequest& request, const QString& peer);
  HttpReply command(const HttpRequest& request, const QString& peer);

  RemoteTarget& target_;
  RateLimit limit_;
  CommandRunner runner_;
  StaticFiles files_;
  QString token_;
};

}  // namespace vt::remote
