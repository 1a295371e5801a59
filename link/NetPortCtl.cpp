/*
 * Runs a serial port over a TCP socket, driven by socket signals and two timers. OpenPort starts
 * the connection; onConnected then either declares the port open or sends the Telnet greeting, and
 * negotiated() completes the open once the server has settled or the settle timer fires. Incoming
 * bytes go through take(), which separates Telnet from line data and fills in_, where the reads
 * find them. A failure goes to failOpen while opening and to lose() once open, and both tear down
 * through dropConnection.
 */
#include "NetPortCtl.h"

#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTcpSocket>

namespace vt {

Q_LOGGING_CATEGORY(lcNet, "vantelor.link.net")

NetPortCtl::NetPortCtl(Clock& clock, QObject* parent)
    : PortCtl(parent),
      socket_(new QTcpSocket(this)),
      connectTimer_(clock.createTimer()),
      settleTimer_(clock.createTimer()) {
  connectTimer_->setSingleShot(true);
  connectTimer_->setInterval(kConnectMs);
  connectTimer_->onTimeout = [this] {
    failOpen(QStringLiteral("no answer within %1 s").arg(kConnectMs / 1000));
  };
  settleTimer_->setSingleShot(true);
  settleTimer_->setInterval(kSettleMs);
  settleTimer_->onTimeout = [this] { onSettleTimeout(); };
  connect(socket_, &QTcpSocket::connected, this, &NetPortCtl::onConnected);
  connect(socket_, &QTcpSocket::readyRead, this, [this] { take(true); });
  connect(socket_, &QTcpSocket::errorOccurred, this, &NetPortCtl::onSocketError);
  connect(socket_, &QTcpSocket::disconnected, this, &NetPortCtl::onDisconnected);
}

NetPortCtl::~NetPortCtl() {
  connectTimer_->stop();
  settleTimer_->stop();
  // Without the blocker, abort() could signal into an object that is being destroyed.
  const QSignalBlocker quiet(socket_);
  socket_->abort();
}

int NetPortCtl::OpenPort(const PortConfig& config) {
  // An open still pending is finished as failed here, which sets error_; that is why the text is
  // cleared afterwards.
  ClosePort();
  error_.clear();
  leftUnanswered_.clear();
  device_ = config.device.trimmed();
  address_ = parseNetAddress(device_);
  telnet_.reset();
  if (!address_) {
    error_ = QStringLiteral("not a network port address (tcp://HOST:PORT or rfc2217://HOST:PORT)");
    qCInfo(lcNet) << "cannot open" << device_ << error_;
    return 0;
  }
  // From here on, whether telnet_ holds a value is what tells RFC 2217 from raw TCP.
  if (address_->kind == NetKind::Rfc2217) telnet_.emplace(config.baud);
  beginOpen();
  connectTimer_->start();
  // The name is looked up and the connection made in the background.
  socket_->connectToHost(address_->host, address_->port);
  return kOpenPending;
}

int NetPortCtl::ClosePort() {
  const bool wasOpening = opening();
  open_ = false;
  dropConnection();
  // An open that was under way still gets an outcome, so whoever was given kOpenPending is not
  // left waiting.
  if (wasOpening) {
    error_ = QStringLiteral("the connection was given up");
    finishOpen(0);
  }
  return 0;
}

void NetPortCtl::dropConnection() {
  connectTimer_->stop();
  settleTimer_->stop();
  in_.clear();
  // With signals blocked, this side's own close is not mistaken for one by the server.
  const QSignalBlocker quiet(socket_);
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    // What was written (the poll carrying the stop bit) still leaves before the close.
    socket_->flush();
    socket_->disconnectFromHost();
  }
  // disconnectFromHost waits for unsent data; abort ends that wait, so the next connectToHost
  // starts from an idle socket.
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
}

void NetPortCtl::onConnected() {
  connectTimer_->stop();
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  if (!telnet_) {
    negotiated();
    return;
  }
  const QByteArray hello = telnet_->greeting();
  send(hello.data(), hello.size(), true);
  settleTimer_->start();
}

void NetPortCtl::negotiated() {
  // Set before finishOpen, so code that reacts to the outcome can write at once.
  open_ = true;
  qCInfo(lcNet) << "connected to" << device_;
  finishOpen(1);
}

// The timer is not stopped when the negotiation settles early. It can therefore fire with the port
// already open, and then only records what is still unanswered.
void NetPortCtl::onSettleTimeout() {
  if (!telnet_) return;
  leftUnanswered_ = telnet_->leaveUnanswered();
  if (!leftUnanswered_.isEmpty())
    qCInfo(lcNet) << device_ << "left unanswered:" << leftUnanswered_.join(QStringLiteral(", "));
  if (opening()) negotiated();
}

// With notify false the bytes are read and Telnet is answered, but DataArrived is not emitted.
void NetPortCtl::take(bool notify) {
  QByteArray data = socket_->readAll();
  if (data.isEmpty()) return;
  if (telnet_) {
    QByteArray line, reply;
    telnet_->receive(data, line, reply);
    if (!reply.isEmpty()) send(reply.data(), reply.size(), true);
    data = std::move(line);
  }
  const qsizetype etx = in_.append(data);
  // Line bytes that arrive this early stay in in_ without a signal. Sending the reply above may
  // have broken the connection, hence the look at the socket's state.
  if (opening()) {
    // The negotiation is over once the server has answered what the line needs.
    if (telnet_ && telnet_->settled() && socket_->state() == QAbstractSocket::ConnectedState) negotiated();
    return;
  }
  // A slot may close the port, so open_ is tested before each signal: with a count of 3 and a
  // close in the first slot, the other two are not sent.
  for (qsizetype i = 0; notify && i < etx && open_; ++i) emit DataArrived();
}

void NetPortCtl::send(const char* data, qsizetype size, bool flush) {
  socket_->write(data, size);
  if (flush) socket_->flush();
}

int NetPortCtl::WriteByte(int value) {
  if (!open_) return 0;
  const char c = char(value & 0xFF);
  if (!telnet_) {
    send(&c, 1, false);
  } else {
    // Telnet doubles a data byte of 0xFF, so the length comes from the encoded bytes. Nothing is
    // flushed here, unlike in WriteFrame.
    const QByteArray out = telnet_->encode(&c, 1);
    send(out.data(), out.size(), false);
  }
  return 1;
}

void NetPortCtl::WriteFrame(const std::uint8_t* data, std::size_t size) {
  if (!open_) return;
  const auto* bytes = reinterpret_cast<const char*>(data);
  if (!telnet_) {
    send(bytes, qsizetype(size), true);
  } else {
    const QByteArray out = telnet_->encode(bytes, qsizetype(size));
    send(out.data(), out.size(), true);
  }
}

void NetPortCtl::DiscardInput() {
  // What the socket holds is taken first, so that Telnet commands among it are still answered.
  if (open_) take(false);
  in_.clear();
}

void NetPortCtl::onSocketError() {
  const QString reason = socket_->errorString();
  if (opening())
    failOpen(reason);
  else if (open_)
    lose(reason);
}

void NetPortCtl::onDisconnected() {
  if (opening())
    failOpen(QStringLiteral("the server closed the connection"));
  else if (open_)
    lose(QStringLiteral("the server closed the connection"));
}

void NetPortCtl::failOpen(const QString& reason) {
  error_ = reason;
  qCInfo(lcNet) << "cannot open" << device_ << reason;
  dropConnection();
  finishOpen(0);
}

void NetPortCtl::lose(const QString& reason) {
  // Cleared first, so that when the socket reports both an error and a disconnect, the second
  // report finds nothing to do.
  open_ = false;
  error_ = reason;
  qCInfo(lcNet) << "connection lost:" << device_ << reason;
  dropConnection();
  // Emitted last, with the connection already down, so a slot may call OpenPort again.
  emit PortLost(reason);
}

}  // namespace vt
