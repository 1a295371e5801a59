/*
 * Answers plain requests, upgrade checks and WebSocket messages with one rate limiter and one
 * command runner, so that what a peer sends over either route draws on the same allowance. A
 * command is parsed by parseCommand() and run, and its result becomes an HTTP reply or a JSON
 * object. message() checks the rate but no token, so its caller must have let the connection
 * through refuseUpgrade() first.
 */
#include "RemoteApi.h"

#include "RemoteAuth.h"
#include "StatusJson.h"

#include <QJsonDocument>

namespace vt::remote {

namespace {

HttpReply methodNotAllowed(QByteArray allow) {
  HttpReply r = HttpReply::error(405, QStringLiteral("method not allowed"));
  r.allow = std::move(allow);
  return r;
}

HttpReply fromResult(const CommandResult& result) { return HttpReply::json(result.status, result.body); }

}  // namespace

RemoteApi::RemoteApi(RemoteTarget& target, Clock& clock, const QString& webFolder)
    : target_(target), limit_(clock), runner_(target, clock), files_(webFolder) {}

QJsonObject RemoteApi::status() const { return statusJson(target_.remoteStatus()); }

// The rate first, so that a flood of wrong tokens costs as little as any other.
std::optional<HttpReply> RemoteApi::gate(const HttpRequest& request, const QString& peer) {
  if (!limit_.admit(peer)) return HttpReply::error(429, QStringLiteral("too many requests"));
  if (!authorized(request, token_)) return HttpReply::error(401, QStringLiteral("a valid token is needed"));
  return std::nullopt;
}

std::optional<HttpReply> RemoteApi::refuseUpgrade(const HttpRequest& request, const QString& peer) {
  if (request.path != kEventsPath) return HttpReply::error(404, QStringLiteral("no such resource"));
  return gate(request, peer);
}

HttpReply RemoteApi::handle(const HttpRequest& request, const QString& peer) {
  const bool read = request.method == "GET";
  // admit() counts what it accepts, so this branch calls it once and stays clear of gate(), which
  // would count the request again.
  if (!request.path.startsWith("/api/")) {
    if (!limit_.admit(peer)) return HttpReply::error(429, QStringLiteral("too many requests"));
    // The file is looked up before the method is judged: a POST to an existing file is a 405, to
    // an unknown path a 404.
    const std::optional<HttpReply> file = files_.get(request.path);
    if (!file) return HttpReply::error(404, QStringLiteral("no such resource"));
    return read ? *file : methodNotAllowed("GET");
  }
  if (auto refused = gate(request, peer)) return *refused;
  if (request.path == "/api/status") return read ? HttpReply::json(200, status()) : methodNotAllowed("GET");
  // A real handshake goes to refuseUpgrade() instead, so a GET that gets here lacks a matching
  // Upgrade header.
  if (request.path == kEventsPath)
    return read ? HttpReply::error(400, QStringLiteral("a WebSocket handshake is expected")) : methodNotAllowed("GET");
  if (!isCommandPath(request.path)) return HttpReply::error(404, QStringLiteral("no such resource"));
  if (request.method != "POST") return methodNotAllowed("POST");
  return command(request, peer);
}

HttpReply RemoteApi::command(const HttpRequest& request, const QString& peer) {
  const ParsedCommand parsed = parseCommand(request.path, request.body);
  if (const auto* e = std::get_if<CommandError>(&parsed)) return HttpReply::error(e->status, e->text);
  return fromResult(runner_.run(std::get<RemoteCommand>(parsed), peer));
}

QJsonObject RemoteApi::message(QByteArrayView text, const QString& peer) {
  // Text that is not a JSON object becomes an empty one; its path is then empty and ends as
  // parseCommand()'s 404.
  const QJsonObject m = QJsonDocument::fromJson(text.toByteArray()).object();
  const QString path = m.value(QStringLiteral("path")).toString().left(64);
  QJsonObject reply;
  if (!limit_.admit(peer)) {
    reply = {{QStringLiteral("status"), 429}, {QStringLiteral("error"), QStringLiteral("too many requests")}};
  } else if (path == QLatin1String("/api/status")) {
    reply = {{QStringLiteral("status"), 200}, {QStringLiteral("state"), status()}};
  } else if (const QJsonValue b = m.value(QStringLiteral("body")); !b.isUndefined() && !b.isObject()) {
    reply = {{QStringLiteral("status"), 400}, {QStringLiteral("error"), QStringLiteral("the body must be a JSON object")}};
  } else {
    // Written back to JSON so that both routes share parseCommand() and its checks; a missing body
    // becomes {}.
    const QByteArray body = QJsonDocument(b.toObject()).toJson(QJsonDocument::Compact);
    const ParsedCommand parsed = parseCommand(path.toUtf8(), body);
    CommandResult result;
    if (const auto* e = std::get_if<CommandError>(&parsed))
      result = {e->status, {{QStringLiteral("error"), e->text}}};
    else
      result = runner_.run(std::get<RemoteCommand>(parsed), peer);
    reply = result.body;
    // Inserted after the body is copied, so the status and the path replace fields of the same
    // name in the result.
    reply.insert(QStringLiteral("status"), result.status);
  }
  reply.insert(QStringLiteral("path"), path);
  return {{QStringLiteral("reply"), reply}};
}

}  // namespace vt::remote
