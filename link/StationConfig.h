#pragma once
// The station's own settings file, VANTELOR.INI, beside VANTELOR.BIN: which
// device each of COM1-COM8 stands for, and whether Start talks to the
// built-in simulated unit. Later settings of the station share this file.
//
// The file is the operator's: it is read as plain text (IniText) and written
// only when a setting changes, one line at a time, so that a station started
// from a read-only folder, or two stations sharing a folder, never rewrite it
// behind the operator's back.

#include <QString>

namespace vt {

class IniText;

class StationConfig {
 public:
  explicit StationConfig(QString dir = QString());

  QString filePath() const;

  // Reads the file; a missing file or key takes its default. Writes nothing.
  void load();

  // The device of COM1-COM8 (port outside 1-8: the device of COM1).
  QString deviceFor(int comPort) const;
  static QString defaultDeviceFor(int comPort);
  // Maps COM1-COM8 to a device path, "serial:SN" or a network port ("tcp://HOST:PORT",
  // "rfc2217://HOST:PORT"); stored at once, false when it could not be written.
  bool setDevice(int comPort, const QString& mapping);

  bool simulate() const { return simulate_; }
  // Link/Replug: reopen a lost serial device when it comes back (default on).
  bool replug() const { return replug_; }
  bool setSimulate(bool on);  // stored at once; false when it could not be written
  // Link/FastLink: commands go out as soon as the unit has answered (default off).
  bool fastLink() const { return fastLink_; }
  bool setFastLink(bool on);  // stored at once; false when it could not be written

  // Any text setting of the station ("Section/Key"), read from the file as it
  // is now, and stored at once. setValue returns false when it could not be
  // written (or the value holds a line break).
  QString value(const QString& key, const QString& fallback) const;
  bool setValue(const QString& key, const QString& value);

 private:
  IniText read() const;
  QString dir_;
  QString devices_[8];
  bool simulate_ = false;
  bool replug_ = true;
  bool fastLink_ = false;
};

}  // namespace vt
