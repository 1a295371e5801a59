#pragma once
// Watches for a serial device that went away to come back: at its own path (a
// USB adapter plugged back in, a symbolic link pointed at a new terminal) or,
// for a USB adapter with a serial number, under whatever name the system gave
// it this time. Cheap while it waits: twice a second a stat of the path
// and of the adapter's name under /dev/serial/by-id (which carries its serial
// number, whatever ttyUSB it gets); where the system has no such names, the
// list of serial ports once a minute (a look at it costs some milliseconds).

#include "Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vt {

struct DeviceIdentity {
  QString path;          // as the station opened it (may be a symbolic link)
  QString serialNumber;  // of a USB adapter; empty when the device has none
  QString byIdPath;      // its name under /dev/serial/by-id, when the system gives one
  // The identity of the device at path now (its serial number, when the system knows one).
  static DeviceIdentity of(const QString& path);
};

struct PresentPort {
  QString path;  // system location, e.g. /dev/ttyUSB1
  QString serialNumber;
  QString description;  // what the system says the device is, e.g. "FT232R USB UART"
  QString manufacturer;
};

// The serial ports the system lists now (a look costs some milliseconds).
QList<PresentPort> systemPorts();

class DeviceWatch : public QObject {
  Q_OBJECT
 public:
  explicit DeviceWatch(Clock& clock, QObject* parent = nullptr);
  ~DeviceWatch() override;

  // Where the watch looks; the defaults ask the system (QFileInfo, QSerialPortInfo).
  void setPathCheck(std::function<bool(const QString&)> exists) { exists_ = std::move(exists); }
  void setPortLister(std::function<QList<PresentPort>()> list) { list_ = std::move(list); }
  void setResolver(std::function<QString(const QString&)> resolve) { resolve_ = std::move(resolve); }

  // Starts watching for the device; a watch already running is replaced.
  void watch(const DeviceIdentity& device);
  void stop();
  bool watching() const;
  const DeviceIdentity& device() const { return device_; }

  static constexpr int kCheckMs = 500;
  static constexpr int kListEvery = 120;  // checks between two looks at the list of ports

 signals:
  // The device is back (present at two checks in a row, so the system has
  // finished setting it up) at this path; the watch has stopped.
  void returned(const QString& path);

 private:
  void check();
  QString find();

  std::unique_ptr<Timer> timer_;
  std::function<bool(const QString&)> exists_;
  std::function<QList<PresentPort>()> list_;
  std::function<QString(const QString&)> resolve_;  // what a symbolic link points at
  DeviceIdentity device_;
  QString seen_;  // where the device was found at the last check
  int checks_ = 0;
};

}  // namespace vt
