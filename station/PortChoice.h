#pragma once
// The operator's choice of what the next Start talks to: the simulated unit,
// or a COM item (COM1-COM8) with the device it stands for (a path, a USB
// adapter's serial number, a port on a serial device server) and a baud
// rate. The choice is stored as it is made (VANTELOR.BIN, VANTELOR.INI);
// what the Port menu shows of it is looked up here. A command-line device
// (--port) stands for every COM item; a port handed in replaces them all.

#include "DeviceWatch.h"
#include "PortMenu.h"
#include "PortSettings.h"
#include "StationConfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace vt {

struct PortChoiceOptions {
  QString portDevice;     // every COM item stands for this device (or network port)
  bool injected = false;  // Start talks to a port handed in, not to any COM item
  // The serial ports present; the system's when empty.
  std::function<QList<PresentPort>()> portLister;
};

class PortChoice : public QObject {
  Q_OBJECT
 public:
  PortChoice(PortSettings& settings, StationConfig& config, PortChoiceOptions options, QObject* parent = nullptr);

  // After the settings files were read: --simulate decides over the stored
  // choice, and a command-line device over a stored simulated unit.
  void load(bool simulate);

  bool simulated() const { return simulate_; }
  int checkedComPort() const { return settings_.checkedComPort(); }
  int checkedBaudIndex() const { return settings_.checkedBaudIndex(); }
  qint32 baudRate() const { return settings_.BaudRate(); }
  QString deviceFor(int comPort) const;
  // The device to open now: a "serial:" mapping is looked up in the ports present.
  QString deviceNow() const;
  // The network port the checked COM item stands for, or empty.
  QString networkPort() const;
  // What the caption calls the port chosen: "Simulated Unit", "COM3" or the network port.
  QString portName() const;
  // What Start talks to: "Simulated unit" or the device path, for the operator to see.
  QString linkTarget() const;

  // The Port menu: what each COM item shows and the ports of "Devices", as
  // of the last look at the system's ports (refreshPorts()).
  ComItem comItem(int comPort) const;
  QList<DeviceItem> deviceItems() const;
  int portsLooked() const { return portsLooked_; }  // counts refreshPorts(): the menu's texts may have changed
  void refreshPorts();                              // the Port menu is about to show

  void chooseComPort(int port);
  void chooseBaudIndex(int index);
  void chooseSimulated(bool on);
  void chooseDevice(int index);  // MenuDevice(i): the checked COM item stands for that port
  // MenuNetwork: the checked COM item stands for a port on a serial device server
  // ("tcp://HOST:PORT" or "rfc2217://HOST:PORT"); false (nothing changed) for an address that is not one.
  bool chooseNetworkPort(const QString& url);

 signals:
  // A menu choice was made; portItself: the port (not only its rate) is another now.
  void chosen(bool portItself);
  void refreshed();  // the ports present were looked at again
  void message(const QString& title, const QString& text);

 private:
  QList<PresentPort> listPorts() const;
  PortMenu menu() const;
  void mapComItem(const QString& mapping);
  void notStored(const QString& what, const QString& why);

  PortSettings& settings_;
  StationConfig& config_;
  PortChoiceOptions options_;
  bool simulate_ = false;
  QList<PresentPort> ports_;  // as of the last refreshPorts()
  int portsLooked_ = 0;
};

}  // namespace vt
