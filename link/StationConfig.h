#pragma once
// The station's own settings file, VANTELOR.INI, beside VANTELOR.BIN: which
// device each of COM1-COM8 stands for, and whether Start talks to the
// built-in simulated unit. Later settings of the station share this file.

#include <QString>

namespace vt {

class StationConfig {
 public:
  explicit StationConfig(QString dir = QString());

  QString filePath() const;

  // Reads the file; writes the defaults for missing keys so that an operator
  // finds every key to edit. Returns false when the file could not be written.
  bool load();

  // The device of COM1-COM8 (port outside 1-8: the device of COM1).
  QString deviceFor(int comPort) const;
  static QString defaultDeviceFor(int comPort);

  bool simulate() const { return simulate_; }
  bool setSimulate(bool on);  // stored at once

  // Any text setting of the station, stored at once. Returns false when it could not be written.
  QString value(const QString& key, const QString& fallback) const;
  bool setValue(const QString& key, const QString& value);

 private:
  QString dir_;
  QString devices_[8];
  bool simulate_ = false;
};

}  // namespace vt
