#pragma once
// Replug: when the serial device the station talks to goes away (a USB
// adapter pulled), the station watches for it to come back, at the same path
// or, for a USB adapter with a serial number, under a new name, and then
// reopens it and runs the start-up as Start does. A serial device server
// whose connection dropped is tried again with a growing pause until it
// answers. What it is doing shows in
// the status bar. A setting (Link/Replug in VANTELOR.INI) turns it off.

#include "Clock.h"
#include "DeviceWatch.h"
#include "NetWatch.h"

#include <QObject>
#include <QString>

namespace vt {

class Replug : public QObject {
  Q_OBJECT
 public:
  explicit Replug(Clock& clock, QObject* parent = nullptr);

  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

  // A device was opened: remembered, to be recognised when it comes back.
  void opened(const QString& path);
  // The device went away: watch for it, unless turned off.
  void lost();
  // The start-up after a return has ended, with the unit read or not.
  void startUpEnded(bool online);
  // The operator took over (Start, a port choice, Exit): no more watching.
  void cancel();

  bool waiting() const { return watch_.watching() || netWatch_.watching(); }
  QString statusText() const { return status_; }

 signals:
  // The device is back at path: the station reopens it and starts up.
  void returned(const QString& path);
  void statusChanged();

 private:
  void setStatus(const QString& text);

  DeviceWatch watch_;
  NetWatch netWatch_;
  DeviceIdentity device_;
  bool enabled_ = true;
  QString status_;
};

}  // namespace vt
