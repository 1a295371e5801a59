#pragma once
// The station's own settings file, VANTELOR.INI, beside VANTELOR.BIN: which
// device each of COM1-COM8 stands for, and whether Start talks to the
// built-in simulated unit. Later settings of the station share this file.
//
// The file is the operator's: it is read as plain text (IniText) and written
// only when a setting changes, one line at a time, so that a station started
// from a read-only folder, or two stations sharing a folder, never rewrite it
// behind the operator's back. A file that is there but cannot be read (one
// the operator may only write, a named pipe, a file larger than 1 MiB) is
// never written during the run: the station runs on the defaults and says so.

#include <QString>

namespace vt {

class IniText;

// The largest VANTELOR.INI read; the station's own settings take a few hundred bytes.
inline constexpr qint64 kMaxIniBytes = 1024 * 1024;

class StationConfig {
 public:
  explicit StationConfig(QString dir = QString());

  QString filePath() const;

  // Reads the file; a missing file or key takes its default. Writes nothing.
  // A file that is there but cannot be read leaves every setting at its
  // default, and readError() says why; no setting is stored during the run.
  void load();
  QString readError() const { return readError_; }
  // Why the last setting could not be stored, naming the file.
  QString lastError() const { return lastError_; }

  // The device of COM1-COM8 (port outside 1-8: the device of COM1).
  QString deviceFor(int comPort) const;
  static QString defaultDeviceFor(int comPort);
  // Maps COM1-COM8 to a device path or "serial:SN"; stored at once, false when it could not be written.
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
  bool store(const QString& key, const QString& value);
  QString dir_;
  QString readError_;
  QString lastError_;
  QString devices_[8];
  bool simulate_ = false;
  bool replug_ = true;
  bool fastLink_ = false;
};

}  // namespace vt
