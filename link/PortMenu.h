#pragma once
// What the Port menu shows of the serial ports, as a pure model over a list
// of the ports present (PresentPort, from the system or from a test): beside
// each COM item the device it stands for, what the system knows of it and
// whether it is there now; the "Devices" submenu lists every port present.
//
// A COM item stands for a device path ("COM3=/dev/ttyUSB0"), for a USB
// adapter by its serial number ("COM3=serial:A12345"), found under whatever
// name the system gave it this time, or for a port on a serial device server
// ("COM3=tcp://10.1.2.3:4001", "COM3=rfc2217://10.1.2.3:4001").

#include "DeviceWatch.h"

#include <QList>
#include <QString>

#include <functional>

namespace vt {

inline constexpr char kSerialPrefix[] = "serial:";

// The device a COM mapping stands for now: the path itself, or for
// "serial:SN" the port present with that serial number (empty when none is).
// True for "serial:SN", which only the list of ports present can resolve.
bool isSerialMapping(const QString& mapping);
QString resolveMapping(const QString& mapping, const QList<PresentPort>& ports);
// What picking a port in "Devices" maps the COM item to: the adapter's serial
// number when it has one, so that the mapping follows it; else its path.
QString mappingFor(const PresentPort& port);

struct ComItem {
  QString text;     // "COM3\t/dev/ttyUSB0 - FT232R USB UART (FTDI, serial A12345)"
  QString toolTip;  // "COM3 stands for ..."
  bool present = false;
};

struct DeviceItem {
  QString text;
  QString mapping;  // what picking it stores
};

class PortMenu {
 public:
  // exists: whether a path is there (pseudo-terminals and links are not in the system's list).
  PortMenu(QList<PresentPort> ports, std::function<bool(const QString&)> exists);

  ComItem comItem(int comPort, const QString& mapping) const;
  QList<DeviceItem> devices() const;
  const QList<PresentPort>& ports() const { return ports_; }

 private:
  const PresentPort* find(const QString& path) const;
  QList<PresentPort> ports_;
  std::function<bool(const QString&)> exists_;
};

}  // namespace vt
