#include "PortChoice.h"

#include "NetAddress.h"
#include "NotStored.h"

#include <QFileInfo>

namespace vt {

PortChoice::PortChoice(PortSettings& settings, StationConfig& config, PortChoiceOptions options, QObject* parent)
    : QObject(parent), settings_(settings), config_(config), options_(std::move(options)) {}

void PortChoice::load(bool simulate) { simulate_ = simulate || (options_.portDevice.isEmpty() && config_.simulate()); }

// With --port every COM choice talks to that one device, so the menu shows it.
QString PortChoice::deviceFor(int comPort) const {
  return options_.portDevice.isEmpty() ? config_.deviceFor(comPort) : options_.portDevice;
}

// A "serial:" mapping is looked up in the ports present as the port is opened, not as last shown.
QString PortChoice::deviceNow() const {
  const QString mapping = deviceFor(settings_.ComPort());
  if (!isSerialMapping(mapping)) return mapping;
  const QString path = resolveMapping(mapping, listPorts());
  return path.isEmpty() ? mapping : path;
}

QString PortChoice::networkPort() const {
  if (simulate_ || options_.injected) return {};
  const QString device = deviceFor(settings_.ComPort());
  return isNetworkMapping(device) ? device : QString();
}

QString PortChoice::portName() const {
  if (simulate_) return QStringLiteral("Simulated Unit");
  const QString net = networkPort();
  return net.isEmpty() ? QStringLiteral("COM%1").arg(settings_.ComPort()) : net;
}

QString PortChoice::linkTarget() const {
  if (simulate_) return QStringLiteral("Simulated unit");
  const QString device = deviceFor(settings_.ComPort());
  return isNetworkMapping(device) ? QStringLiteral("Network port %1").arg(device)
                                  : QStringLiteral("Device %1").arg(device);
}

QList<PresentPort> PortChoice::listPorts() const { return options_.portLister ? options_.portLister() : systemPorts(); }

PortMenu PortChoice::menu() const {
  return PortMenu(ports_, [](const QString& path) { return QFileInfo::exists(path); });
}

ComItem PortChoice::comItem(int comPort) const { return menu().comItem(comPort, deviceFor(comPort)); }
QList<DeviceItem> PortChoice::deviceItems() const { return menu().devices(); }

void PortChoice::refreshPorts() {
  ports_ = listPorts();
  ++portsLooked_;
  emit refreshed();
}

void PortChoice::chooseComPort(int port) {
  if (!settings_.chooseComPort(port)) notStored(QStringLiteral("The COM port choice"), settings_.lastError());
  // A COM item is the port choice: the simulated unit is no longer chosen.
  if (simulate_) {
    simulate_ = false;
    if (config_.simulate() && !config_.setSimulate(false))
      notStored(QStringLiteral("The Simulated Unit choice"), config_.lastError());
  }
  emit chosen(true);
}

void PortChoice::chooseBaudIndex(int index) {
  if (!settings_.chooseBaudIndex(index)) notStored(QStringLiteral("The baud rate"), settings_.lastError());
  emit chosen(false);
}

void PortChoice::chooseSimulated(bool on) {
  simulate_ = on;
  if (!config_.setSimulate(on)) notStored(QStringLiteral("The Simulated Unit choice"), config_.lastError());
  emit chosen(true);
}

void PortChoice::chooseDevice(int index) {
  const QList<DeviceItem> items = deviceItems();
  if (index < 0 || index >= items.size()) return;
  mapComItem(items[index].mapping);
}

bool PortChoice::chooseNetworkPort(const QString& url) {
  const std::optional<NetAddress> address = parseNetAddress(url);
  if (!address) return false;
  mapComItem(address->url());
  return true;
}

// The checked COM item stands for mapping from now on.
void PortChoice::mapComItem(const QString& mapping) {
  if (!config_.setDevice(settings_.ComPort(), mapping))
    notStored(QStringLiteral("The device of COM%1").arg(settings_.ComPort()), config_.lastError());
  emit chosen(true);
}

void PortChoice::notStored(const QString& what, const QString& why) {
  const Notice n = notStoredNotice(what, why);
  emit message(n.title, n.text);
}

}  // namespace vt
