/*
 * Records what identifies a serial device, then looks for it on a repeating timer until it is
 * back. Each check() asks find() for a current path, trying the cheap existence tests before the
 * port list, and compares the answer with the one kept in seen_ from the check before.
 */
#include "DeviceWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace vt {

QList<PresentPort> systemPorts() {
  QList<PresentPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({info.systemLocation(), info.serialNumber(), info.description(), info.manufacturer()});
  return ports;
}

DeviceIdentity DeviceIdentity::of(const QString& path) {
  // A symbolic link (a by-id name, a link to a terminal) is looked up by what it points at.
  QString target = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath() is empty when nothing exists at the path.
  if (target.isEmpty()) target = path;
  const QSerialPortInfo info(target);
  DeviceIdentity id{path, info.isNull() ? QString() : info.serialNumber(), QString()};
  const QFileInfoList byId = QDir(QStringLiteral("/dev/serial/by-id")).entryInfoList(QDir::System | QDir::Files);
  for (const QFileInfo& f : byId)
    if (f.canonicalFilePath() == target) id.byIdPath = f.filePath();
  return id;
}

DeviceWatch::DeviceWatch(Clock& clock, QObject* parent)
    : QObject(parent),
      timer_(clock.createTimer()),
      exists_([](const QString& p) { return QFileInfo::exists(p); }),
      list_(&systemPorts),
      resolve_([](const QString& p) { return QFileInfo(p).canonicalFilePath(); }) {
  timer_->setInterval(kCheckMs);
  timer_->onTimeout = [this] { check(); };
}

DeviceWatch::~DeviceWatch() { timer_->stop(); }

void DeviceWatch::watch(const DeviceIdentity& device) {
  device_ = device;
  seen_.clear();
  checks_ = 0;
  timer_->start();
}

void DeviceWatch::stop() { timer_->stop(); }
bool DeviceWatch::watching() const { return timer_->isActive(); }

QString DeviceWatch::find() {
  if (exists_(device_.path)) return device_.path;
  if (!device_.byIdPath.isEmpty() && exists_(device_.byIdPath)) {
    const QString at = resolve_(device_.byIdPath);
    return at.isEmpty() ? device_.byIdPath : at;
  }
  // Found under another name at the last check: is it still there?
  if (!seen_.isEmpty() && exists_(seen_)) return seen_;
  // check() has already counted, so the list is read at checks 1, 121, 241: a minute apart at 500
  // ms. The seen_ test above lets check 2 confirm a name found at check 1.
  if (device_.serialNumber.isEmpty() || !device_.byIdPath.isEmpty() || checks_ % kListEvery != 1) return {};
  for (const PresentPort& p : list_())
    if (p.serialNumber == device_.serialNumber) return p.path;
  return {};
}

void DeviceWatch::check() {
  ++checks_;
  const QString at = find();
  // A first sighting, a changed path or an absence starts the confirmation over.
  if (at.isEmpty() || at != seen_) {
    seen_ = at;
    return;
  }
  // Stopping comes before the signal, so a slot can call watch() again and keep its new timer
  // running.
  timer_->stop();
  emit returned(at);
}

}  // namespace vt
