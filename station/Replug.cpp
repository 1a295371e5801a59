/*
 * Follows a lost device until it can be opened again. opened() records the identity, lost() hands
 * it to one of two watches, and either watch's return ends in the returned signal. The receiver
 * does the reopening and reports the outcome through startUpEnded().
 */
#include "Replug.h"

namespace vt {

Replug::Replug(Clock& clock, QObject* parent) : QObject(parent), watch_(clock), netWatch_(clock) {
  connect(&watch_, &DeviceWatch::returned, this, [this](const QString& path) {
    // Set before the signal, so that the outcome startUpEnded() reports is the later text and
    // stays.
    setStatus(QStringLiteral("%1 is back: starting up").arg(path));
    emit returned(path);
  });
  connect(&netWatch_, &NetWatch::returned, this, [this] {
    setStatus(QStringLiteral("%1 answers again: starting up").arg(device_.path));
    emit returned(device_.path);
  });
  connect(&netWatch_, &NetWatch::tryFailed, this, [this](const QString& reason, int nextPauseMs) {
    setStatus(QStringLiteral("%1 does not answer (%2): trying again in %3 s")
                  .arg(device_.path, reason)
                  .arg(nextPauseMs / 1000));
  });
}

void Replug::setEnabled(bool on) {
  enabled_ = on;
  if (!on) cancel();
}

void Replug::opened(const QString& path) {
  // A network address has no adapter identity to look up, so its path alone is kept.
  device_ = isNetworkMapping(path) ? DeviceIdentity{path, {}, {}} : DeviceIdentity::of(path);
}

void Replug::lost() {
  // An empty path means no device has been opened yet, so there is nothing to wait for.
  if (!enabled_ || device_.path.isEmpty()) return;
  if (const std::optional<NetAddress> address = parseNetAddress(device_.path)) {
    netWatch_.watch(*address);
    setStatus(QStringLiteral("%1 is gone: trying to reconnect").arg(device_.path));
    return;
  }
  watch_.watch(device_);
  setStatus(QStringLiteral("%1 is gone: waiting for it to come back").arg(device_.path));
}

void Replug::startUpEnded(bool online) {
  if (online) {
    setStatus(QStringLiteral("Reconnected to %1").arg(device_.path));
  } else {
    setStatus(QStringLiteral("%1 is back, but the start-up failed: click Start to try again").arg(device_.path));
  }
}

// Stops both watches, whichever was in use, but keeps device_, so a later loss can still be
// followed.
void Replug::cancel() {
  watch_.stop();
  netWatch_.stop();
  setStatus(QString());
}

void Replug::setStatus(const QString& text) {
  if (status_ == text) return;
  status_ = text;
  emit statusChanged();
}

}  // namespace vt
