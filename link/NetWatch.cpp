/*
 * Alternates between two single-shot timers until a server accepts a connection: pause_ waits,
 * then tryNow connects while bound_ limits the try, and tryFailedWith lengthens the pause and
 * begins again. Which timer is running is the state of the watch; no separate flag is kept.
 */
#include "NetWatch.h"

#include "NetPortCtl.h"

#include <QSignalBlocker>
#include <QTcpSocket>

#include <algorithm>

namespace vt {

NetWatch::NetWatch(Clock& clock, QObject* parent)
    : QObject(parent), socket_(new QTcpSocket(this)), pause_(clock.createTimer()), bound_(clock.createTimer()) {
  pause_->setSingleShot(true);
  pause_->onTimeout = [this] { tryNow(); };
  bound_->setSingleShot(true);
  bound_->setInterval(NetPortCtl::kConnectMs);
  bound_->onTimeout = [this] { tryFailedWith(QStringLiteral("no answer")); };
  connect(socket_, &QTcpSocket::connected, this, [this] {
    // The trial connection is dropped before the signal, so a slot can connect or start a new
    // watch.
    stop();
    emit returned();
  });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this] { tryFailedWith(socket_->errorString()); });
}

NetWatch::~NetWatch() { stop(); }

void NetWatch::watch(const NetAddress& address) {
  stop();
  address_ = address;
  pauseMs_ = kFirstPauseMs;
  pause_->setInterval(pauseMs_);
  pause_->start();
}

void NetWatch::stop() {
  pause_->stop();
  dropTry();
}

bool NetWatch::watching() const { return pause_->isActive() || bound_->isActive(); }

void NetWatch::dropTry() {
  bound_->stop();
  // Keeps abort() from being reported as another failed try.
  const QSignalBlocker quiet(socket_);
  socket_->abort();
}

void NetWatch::tryNow() {
  dropTry();
  // Started before the connect, since tryFailedWith ignores errors while bound_ is idle.
  bound_->start();
  socket_->connectToHost(address_.host, address_.port);
}

void NetWatch::tryFailedWith(const QString& reason) {
  if (!bound_->isActive()) return;  // not trying: a late report of a try given up
  dropTry();
  // After 16000 the doubled value of 32000 is cut to 30000.
  pauseMs_ = std::min(pauseMs_ * 2, kLongestPauseMs);
  pause_->setInterval(pauseMs_);
  pause_->start();
  // The next pause is already running, so a slot that calls stop() does end the watch.
  emit tryFailed(reason, pauseMs_);
}

}  // namespace vt
