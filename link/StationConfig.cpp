#include "StationConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vt {

namespace {

QString comKey(int n) { return QStringLiteral("Ports/COM%1").arg(n); }
const QString kSimulateKey = QStringLiteral("Link/Simulate");

}  // namespace

StationConfig::StationConfig(QString dir) : dir_(dir.isEmpty() ? QDir::currentPath() : std::move(dir)) {}

QString StationConfig::filePath() const { return QDir(dir_).filePath(QStringLiteral("VANTELOR.INI")); }

QString StationConfig::defaultDeviceFor(int comPort) {
#if defined(Q_OS_WIN)
  return QStringLiteral("COM%1").arg(comPort);
#elif defined(Q_OS_MACOS)
  return QStringLiteral("/dev/cu.serial%1").arg(comPort);
#else
  return QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
#endif
}

bool StationConfig::load() {
  QSettings s(filePath(), QSettings::IniFormat);
  bool anyDevice = false;
  for (int n = 1; n <= 8; ++n) {
    const QString key = comKey(n);
    if (!s.contains(key)) s.setValue(key, defaultDeviceFor(n));
    devices_[n - 1] = s.value(key).toString().trimmed();
    if (devices_[n - 1].isEmpty()) devices_[n - 1] = defaultDeviceFor(n);
    anyDevice = anyDevice || QFileInfo::exists(devices_[n - 1]);
  }
  if (!s.contains(kSimulateKey)) {
    // With no serial device present the station starts against the simulated unit.
#if defined(Q_OS_WIN)
    s.setValue(kSimulateKey, false);
#else
    s.setValue(kSimulateKey, !anyDevice);
#endif
  }
  simulate_ = s.value(kSimulateKey).toBool();
  s.sync();
  return s.status() == QSettings::NoError;
}

QString StationConfig::deviceFor(int comPort) const {
  if (comPort < 1 || comPort > 8) comPort = 1;
  return devices_[comPort - 1];
}

bool StationConfig::setSimulate(bool on) {
  simulate_ = on;
  return setValue(kSimulateKey, on ? QStringLiteral("true") : QStringLiteral("false"));
}

QString StationConfig::value(const QString& key, const QString& fallback) const {
  QSettings s(filePath(), QSettings::IniFormat);
  return s.value(key, fallback).toString();
}

bool StationConfig::setValue(const QString& key, const QString& v) {
  QSettings s(filePath(), QSettings::IniFormat);
  s.setValue(key, v);
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace vt
