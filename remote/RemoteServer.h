#pragma once
// The remote control's server: HTTP on a TCP port of the station, each
// request read with a bounded parser and answered once, and GET /api/events
// upgraded to a WebSocket once its token and rate have been checked. At most
// kMaxConnections are open at a time, and a request must be complete within
// kRequestTimeoutMs.

#include "Clock.h"
#include "HttpRequest.h"
#include "RemoteApi.h"
#include "StatusPush.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <memory>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace vt::remote {

inline constexpr int kMaxConnections = 32;
inline constexpr int kRequestTimeoutMs = 5000;

// How a peer is named: "127.0.0.1", "::1".
QString peerName(const QHostAddress& address);

class RemoteServer : public QObject {
  Q_OBJECT
 public:
  RemoteServer(RemoteTarget& target, Clock& clock, const QString& webFolder, QObject* parent = nullptr);
  ~RemoteServer() override;

  // Listens on address:port (port 0: any free one); false with errorText() when it cannot.
  bool listen(const QHostAddress& address, quint16 port);
  void close();
  bool isListening() const { return tcp_.isListening(); }
  quint16 port() const { return tcp_.serverPort(); }
  QString errorText() const { return error_; }
  void setToken(const QString& token);
  int clientCount() const { return int(clients_.size()); }

  // Something the status shows may have changed.
  void statusChanged();

 private:
  struct Pending;
  void accept();
  void readFrom(QTcpSocket* socket);
  void answer(QTcpSocket* socket, const HttpReply& reply);
  void upgrade(QTcpSocket* socket);
  void forget(QTcpSocket* socket);
  void addClient();
  void broadcast(const QByteArray& status);

  // Destroyed in reverse: the push first, then the sockets (which still reach pending_ as they go).
  Clock& clock_;
  RemoteApi api_;
  QHash<QTcpSocket*, std::shared_ptr<Pending>> pending_;
  QList<QWebSocket*> clients_;
  std::unique_ptr<QWebSocketServer> ws_;
  QTcpServer tcp_;
  StatusPush push_;
  QString error_;
};

}  // namespace vt::remote
