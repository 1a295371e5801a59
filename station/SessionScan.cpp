// "Scan For Units": the session lends the line to the bus scan, or opens the
// port for the scan alone and closes it after.

#include "LinkSession.h"
#include "PortOpenError.h"

namespace vt {

void LinkSession::beginScan() {
  if (state_ == SessionState::Scanning) return;
  scanFrom_ = state_;
  setState(SessionState::Scanning);
}

void LinkSession::endScan() {
  if (state_ == SessionState::Scanning) setState(scanFrom_);
}

QString LinkSession::scanStatus() const {
  if (busScan_.running())
    return QStringLiteral("Asking address %1 of %2").arg(busScan_.asking()).arg(BusScan::kLastAddress);
  if (!scanned_) return QString();
  const auto found = busScan_.hits().size();
  if (found == 0) return QStringLiteral("No unit answered");
  return found == 1 ? QStringLiteral("1 unit answered") : QStringLiteral("%1 units answered").arg(found);
}

void LinkSession::scanForUnits() {
  if (busScan_.running() || state_ == SessionState::Scanning || starting() || exiting()) return;
  emit takingOver(SessionState::Scanning);
  tasks_.spawn(scanBus());
}

Task LinkSession::scanBus() {
  // With the link closed the scan opens the port for itself, and closes it after.
  const bool ownPort = !link_.portIsOpen();
  beginScan();
  if (ownPort) {
    int opened = openPort();
    if (opened == kOpenPending) opened = co_await link_.port()->openOutcome();
    if (!scanOwnsPort()) co_return;  // Start or Exit has taken the port over meanwhile
    if (opened < 1) {
      endScan();
      const PortCtl* port = link_.port();
      emit message(QStringLiteral("Could Not Open COM%1").arg(choice_.checkedComPort()),
                   openFailureAdvice(port->device(), port->errorText()));
      co_return;
    }
  }
  scanned_ = true;
  co_await busScan_.run();
  // Unless Start has taken the port over meanwhile.
  if (ownPort && scanOwnsPort() && link_.portIsOpen()) {
    link_.closePort();
    link_.setAnswer(LinkAnswer::Untold);
  }
  endScan();
  emit changed();
}

}  // namespace vt
