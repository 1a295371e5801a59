#include "Replug.h"

namespace vt {

Replug::Replug(Clock& clock, QObject* parent) : QObject(parent), watch_(clock) {
  connect(&watch_, &DeviceWatch::returned, this, [this](const QString& path) {
    setStatus(QStringLiteral("%1 is back: starting up").arg(path));
    emit returned(path);
  });
}

void Replug::setEnabled(bool on) {
  enabled_ = on;
  if (!on) cancel();
}

void Replug::opened(const QString& path) { device_ = DeviceIdentity::of(path); }

void Replug::lost() {
  if (!enabled_ || device_.path.isEmpty()) return;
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

void Replug::cancel() {
  watch_.stop();
  setStatus(QString());
}

void Replug::setStatus(const QString& text) {
  if (status_ == text) return;
  status_ = text;
  emit statusChanged();
}

}  // namespace vt
