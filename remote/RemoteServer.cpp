/*
 * Runs the station's HTTP port and hands WebSocket handshakes to Qt's WebSocket server, which does
 * not listen itself. An accepted socket sits in pending_ with its parser and deadline until
 * readFrom() has a whole request. It then leaves through answer(), which closes it, or through
 * upgrade(), after which addClient() takes it up as a client. Clients send commands as messages
 * and get status updates through push_ and broadcast(). The connection limit counts pending_ and
 * clients_ together.
 */
#include "RemoteServer.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace vt::remote {

namespace {

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

QString peerName(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip4 = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip4).toString() : address.toString();
}

struct RemoteServer::Pending {
  HttpRequestParser parser;
  std::unique_ptr<Timer> deadline;
};

RemoteServer::RemoteServer(RemoteTarget& target, Clock& clock, const QString& webFolder, QObject* parent)
    : QObject(parent),
      clock_(clock),
      api_(target, clock, webFolder),
      ws_(std::make_unique<QWebSocketServer>(QStringLiteral("vantelor"), QWebSocketServer::NonSecureMode)),
      push_(
          clock, [this] { return compact({{QStringLiteral("status"), api_.status()}}); },
          [this](const QByteArray& s) { broadcast(s); }) {
  connect(&tcp_, &QTcpServer::newConnection, this, &RemoteServer::accept);
  connect(ws_.get(), &QWebSocketServer::newConnection, this, &RemoteServer::addClient);
}

RemoteServer::~RemoteServer() { close(); }

bool RemoteServer::listen(const QHostAddress& address, quint16 port) {
  // Everything open is dropped first, even when the new address then cannot be used.
  close();
  if (tcp_.listen(address, port)) {
    error_.clear();
    return true;
  }
  error_ = tcp_.errorString();
  return false;
}

// The clients go before the sockets they were made from.
void RemoteServer::close() {
  tcp_.close();
  for (QWebSocket* c : std::exchange(clients_, {})) {
    // Cut off first, or abort() could run the disconnected handler, which would schedule a second
    // deletion of c.
    c->disconnect(this);
    c->abort();
    delete c;
  }
  for (QTcpSocket* s : pending_.keys()) {
    forget(s);
    s->abort();
    s->deleteLater();
  }
}

void RemoteServer::setToken(const QString& token) { api_.setToken(token); }

void RemoteServer::accept() {
  while (QTcpSocket* s = tcp_.nextPendingConnection()) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // A client that leaves early takes its entry and deadline with it. s serves just as a key
    // here, since the socket is already being destroyed.
    connect(s, &QObject::destroyed, this, [this, s] { pending_.remove(s); });
    if (pending_.size() + clients_.size() >= kMaxConnections) {
      s->write(replyBytes(HttpReply::error(503, QStringLiteral("too many connections"))));
      s->disconnectFromHost();
      continue;
    }
    auto p = std::make_shared<Pending>();
    p->deadline = clock_.createTimer();
    p->deadline->setSingleShot(true);
    p->deadline->setInterval(kRequestTimeoutMs);
    p->deadline->onTimeout = [this, s] { answer(s, HttpReply::error(408, QStringLiteral("the request took too long"))); };
    p->deadline->start();
    pending_.insert(s, p);
    // Kept readable until the request is whole, so that a WebSocket handshake can be handed on as it came.
    s->startTransaction();
    connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
    // Bytes that came before the connect would not be announced again.
    if (s->bytesAvailable() > 0) readFrom(s);
  }
}

void RemoteServer::readFrom(QTcpSocket* socket) {
  const auto it = pending_.constFind(socket);
  if (it == pending_.constEnd()) {
    socket->readAll();  // after the answer: nothing more is read
    return;
  }
  // The request below lives in the parser, and answer() and upgrade() drop the map's entry, so
  // this copy keeps it alive.
  const std::shared_ptr<Pending> p = *it;
  // Inside the transaction readAll() still moves on, so the parser gets each byte once while the
  // socket keeps them for a rollback.
  const HttpRequestParser::State state = p->parser.feed(socket->readAll());
  if (state == HttpRequestParser::State::NeedMore) return;
  if (state == HttpRequestParser::State::Failed) {
    answer(socket, HttpReply::error(p->parser.errorStatus(), QString::fromLatin1(reasonPhrase(p->parser.errorStatus()))));
    return;
  }
  const HttpRequest& request = p->parser.request();
  const QString peer = peerName(socket->peerAddress());
  if (!request.wantsWebSocket()) {
    answer(socket, api_.handle(request, peer));
  } else if (const std::optional<HttpReply> refused = api_.refuseUpgrade(request, peer)) {
    answer(socket, *refused);
  } else {
    upgrade(socket);
  }
}

void RemoteServer::forget(QTcpSocket* socket) {
  const auto p = pending_.take(socket);
  if (p) p->deadline->stop();
}

void RemoteServer::answer(QTcpSocket* socket, const HttpReply& reply) {
  forget(socket);
  socket->commitTransaction();
  socket->write(replyBytes(reply));
  socket->disconnectFromHost();
}

void RemoteServer::upgrade(QTcpSocket* socket) {
  forget(socket);
  // Without this the signal below would reach readFrom(), which finds no entry any more and would
  // read the handshake away. The rollback then makes the bytes readable again for the WebSocket
  // server.
  socket->disconnect(this);
  socket->rollbackTransaction();
  ws_->handleConnection(socket);
  // The handshake is already in the socket's buffer: the WebSocket server reads it on this signal.
  emit socket->readyRead();
}

void RemoteServer::addClient() {
  while (QWebSocket* c = ws_->nextPendingConnection()) {
    c->setParent(this);
    c->setMaxAllowedIncomingFrameSize(kMaxBodyBytes);
    c->setMaxAllowedIncomingMessageSize(kMaxBodyBytes);
    clients_.append(c);
    const QString peer = peerName(c->peerAddress());
    connect(c, &QWebSocket::textMessageReceived, this,
            [this, c, peer](const QString& text) { c->sendTextMessage(QString::fromUtf8(compact(api_.message(text.toUtf8(), peer)))); });
    connect(c, &QWebSocket::binaryMessageReceived, this, [this, c, peer](const QByteArray& bytes) {
      c->sendTextMessage(QString::fromUtf8(compact(api_.message(bytes, peer))));
    });
    // c is sending this signal, so it is deleted later and not at once.
    connect(c, &QWebSocket::disconnected, this, [this, c] {
      clients_.removeOne(c);
      c->deleteLater();
    });
    // A new client gets the state at once and need not wait for the next change.
    c->sendTextMessage(QString::fromUtf8(compact({{QStringLiteral("status"), api_.status()}})));
  }
}

void RemoteServer::statusChanged() {
  if (!clients_.isEmpty()) push_.changed();
}

void RemoteServer::broadcast(const QByteArray& status) {
  const QString text = QString::fromUtf8(status);
  for (QWebSocket* c : std::as_const(clients_)) c->sendTextMessage(text);
}

}  // namespace vt::remote
