/*
 * Turns a COM mapping and the ports present into the text of the Port menu. comItem first sets
 * network mappings apart, then has resolveMapping turn the mapping into a path, and looks that
 * path up in the list to describe it. devices goes the other way and lists each present port with
 * the mapping that picking it stores. The port list is a snapshot taken by the constructor, so a
 * plugged or removed adapter needs a new PortMenu.
 */
#include "PortMenu.h"

#include "NetAddress.h"

#include <QStringList>

namespace vt {

namespace {

// "FT232R USB UART (FTDI, serial A12345)": what the system knows, the parts it has.
QString whatItIs(const PresentPort& p) {
  QStringList more;
  if (!p.manufacturer.isEmpty()) more << p.manufacturer;
  if (!p.serialNumber.isEmpty()) more << QStringLiteral("serial %1").arg(p.serialNumber);
  QString text = p.description.isEmpty() ? QStringLiteral("serial port") : p.description;
  if (!more.isEmpty()) text += QStringLiteral(" (%1)").arg(more.join(QStringLiteral(", ")));
  return text;
}

// Empty both for a mapping without the prefix and for a prefix with nothing after it; "Serial: A1
// " gives "A1".
QString serialOf(const QString& mapping) {
  const QLatin1StringView prefix(kSerialPrefix);
  return mapping.startsWith(prefix, Qt::CaseInsensitive) ? mapping.mid(prefix.size()).trimmed() : QString();
}

}  // namespace

bool isSerialMapping(const QString& mapping) { return !serialOf(mapping).isEmpty(); }

QString resolveMapping(const QString& mapping, const QList<PresentPort>& ports) {
  const QString serial = serialOf(mapping);
  if (serial.isEmpty()) return mapping;
  for (const PresentPort& p : ports)
    if (p.serialNumber == serial) return p.path;
  // Empty means the adapter is not present; a plain path came back above without a look at the
  // list.
  return {};
}

QString mappingFor(const PresentPort& port) {
  return port.serialNumber.isEmpty() ? port.path : QLatin1StringView(kSerialPrefix) + port.serialNumber;
}

PortMenu::PortMenu(QList<PresentPort> ports, std::function<bool(const QString&)> exists)
    : ports_(std::move(ports)), exists_(std::move(exists)) {}

const PresentPort* PortMenu::find(const QString& path) const {
  for (const PresentPort& p : ports_)
    if (p.path == path) return &p;
  return nullptr;
}

namespace {

// A COM item that stands for a port on a serial device server; whether it answers shows only when it is opened.
ComItem networkItem(int comPort, const QString& mapping) {
  const std::optional<NetAddress> a = parseNetAddress(mapping);
  QString what = QStringLiteral("(not a valid network port address)");
  if (a)
    what = a->kind == NetKind::Raw ? QStringLiteral("- serial device server, raw TCP")
                                   : QStringLiteral("- serial device server, RFC 2217");
  ComItem item;
  item.present = a.has_value();
  // arg with both strings fills %2 and %3 in one pass, so a percent sign and digit within the
  // mapping stay as typed.
  item.text = QStringLiteral("COM%1\t%2 %3").arg(comPort).arg(mapping, what);
  item.toolTip = QStringLiteral("COM%1 stands for %2 %3").arg(comPort).arg(mapping, what);
  return item;
}

}  // namespace

ComItem PortMenu::comItem(int comPort, const QString& mapping) const {
  if (isNetworkMapping(mapping)) return networkItem(comPort, mapping);
  const QString path = resolveMapping(mapping, ports_);
  ComItem item;
  // exists_ is asked only about a path the list lacks, such as a pseudo-terminal; if it is there,
  // it counts as present but gets no description below.
  item.present = !path.isEmpty() && (find(path) || exists_(path));
  QString device = mapping;
  if (path != mapping && !path.isEmpty()) device += QStringLiteral(" = %1").arg(path);
  if (const PresentPort* p = path.isEmpty() ? nullptr : find(path)) {
    device += QStringLiteral(" - %1").arg(whatItIs(*p));
  } else if (!item.present) {
    device += QStringLiteral(" (not present)");
  }
  item.text = QStringLiteral("COM%1\t%2").arg(comPort).arg(device);
  item.toolTip = QStringLiteral("COM%1 stands for %2").arg(comPort).arg(device);
  return item;
}

QList<DeviceItem> PortMenu::devices() const {
  QList<DeviceItem> items;
  for (const PresentPort& p : ports_)
    items.push_back({QStringLiteral("%1 - %2").arg(p.path, whatItIs(p)), mappingFor(p)});
  return items;
}

}  // namespace vt
