// The session's port: which one Start opens, what the caption calls it, and
// the replug that starts a lost device again once it is back.

#include "LinkSession.h"
#include "NetPortCtl.h"
#include "SerialPortCtl.h"

namespace vt {

int LinkSession::openPort() {
  PortConfig cfg;
  cfg.baud = choice_.baudRate();
  if (sessionPorts_.injected) {
    link_.setPort(sessionPorts_.injected);
    cfg.device = QStringLiteral("injected port");
  } else if (choice_.simulated()) {
    link_.setPort(sessionPorts_.simulated);
    cfg.device = QStringLiteral("the simulated unit");
  } else {
    cfg.device = replugDevice_.isEmpty() ? choice_.deviceNow() : replugDevice_;
    link_.setPort(isNetworkMapping(cfg.device) ? static_cast<PortCtl*>(netPort_.get()) : serialPort_.get());
  }
  const int opened = link_.openPort(cfg);
  portInUse_ = choice_.portName();
  baudInUse_ = cfg.baud;
  // Remembered as the open begins: a network port may still be connecting.
  if ((opened >= 1 || opened == kOpenPending) && onDevicePort()) replug_.opened(cfg.device);
  return opened;
}

bool LinkSession::onDevicePort() const { return link_.port() == serialPort_.get() || link_.port() == netPort_.get(); }

// While the port is open the caption names the port in use; a different
// choice for the next Start is added after the state.
QString LinkSession::caption() const {
  const QString next = choice_.portName();
  const qint32 nextBaud = choice_.baudRate();
  if (!link_.portIsOpen() || portInUse_.isEmpty()) return captionText(next, nextBaud, caption_);
  QString c = captionText(portInUse_, baudInUse_, caption_);
  if (next != portInUse_ || nextBaud != baudInUse_)
    c += QStringLiteral(" (next Start: %1 At %2)").arg(next).arg(nextBaud);
  return c;
}

// A choice of another port is the operator's: the device now chosen is the
// one to talk to. A menu choice leaves the caption without a state text,
// unless a link is up: then the state stays and the caption adds the next
// Start's port.
void LinkSession::afterChoice(bool portItself) {
  if (portItself) forgetReplug();
  if (link_.portIsOpen())
    emit changed();
  else
    setCaptionState(LinkState::None);
}

void LinkSession::watchForReturn() {
  // Only a real device or a server can come back; Exit closes the port on
  // purpose, and a port opened for a scan alone is not one the operator started.
  if (!onDevicePort() || exiting() || scanOwnsPort()) return;
  replug_.lost();
  if (replug_.waiting() && state_ == SessionState::Lost) setState(SessionState::Replugging);
}

void LinkSession::forgetReplug() {
  replug_.cancel();
  if (state_ == SessionState::Replugging) setState(SessionState::Lost);
  replugDevice_.clear();
}

// The lost device is back: reopened and read as Start does, wherever it now is.
Task LinkSession::replugStart(QString path) {
  replugDevice_ = path == choice_.deviceFor(choice_.checkedComPort()) ? QString() : path;
  emit takingOver(SessionState::Opening);
  co_await startUp();
  replug_.startUpEnded(online() && caption_ == LinkState::Online);
}

}  // namespace vt
