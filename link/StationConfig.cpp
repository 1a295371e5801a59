#include "StationConfig.h"

#include "IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vt {

namespace {

QString comKey(int n) { return QStringLiteral("Ports/COM%1").arg(n); }
const QString kSimulateKey = QStringLiteral("Link/Simulate");
const QString kReplugKey = QStringLiteral("Link/Replug");
const QString kFastLinkKey = QStringLiteral("Link/FastLink");

QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

bool parseBool(const QString& v, bool fallback) {
  const QString t = v.trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")) return true;
  if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")) return false;
  return fallback;
}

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

IniText StationConfig::read() const {
  QFile f(filePath());
  if (!f.open(QIODevice::ReadOnly)) return IniText();
  return IniText(QString::fromUtf8(f.readAll()));
}

void StationConfig::load() {
  const IniText ini = read();
  bool anyDevice = false;
  for (int n = 1; n <= 8; ++n) {
    devices_[n - 1] = ini.value(comKey(n)).value_or(QString()).trimmed();
    if (devices_[n - 1].isEmpty()) devices_[n - 1] = defaultDeviceFor(n);
    anyDevice = anyDevice || QFileInfo::exists(devices_[n - 1]);
  }
  // Not stored: with no serial device present the station starts against the simulated unit.
#if defined(Q_OS_WIN)
  const bool byDefault = false;
#else
  const bool byDefault = !anyDevice;
#endif
  simulate_ = parseBool(ini.value(kSimulateKey).value_or(QString()), byDefault);
  replug_ = parseBool(ini.value(kReplugKey).value_or(QString()), true);
  fastLink_ = parseBool(ini.value(kFastLinkKey).value_or(QString()), false);
}

QString StationConfig::deviceFor(int comPort) const {
  if (comPort < 1 || comPort > 8) comPort = 1;
  return devices_[comPort - 1];
}

bool StationConfig::setDevice(int comPort, const QString& mapping) {
  if (comPort < 1 || comPort > 8 || mapping.trimmed().isEmpty()) return false;
  if (!setValue(comKey(comPort), mapping.trimmed())) return false;
  devices_[comPort - 1] = mapping.trimmed();
  return true;
}

bool StationConfig::setSimulate(bool on) {
  simulate_ = on;
  return setValue(kSimulateKey, boolText(on));
}

bool StationConfig::setFastLink(bool on) {
  fastLink_ = on;
  return setValue(kFastLinkKey, boolText(on));
}

QString StationConfig::value(const QString& key, const QString& fallback) const {
  return read().value(key).value_or(fallback);
}

bool StationConfig::setValue(const QString& key, const QString& v) {
  if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'))) return false;
  // Read again just before writing: another station may have changed the file meanwhile.
  IniText ini = read();
  if (!ini.setValue(key, v)) return true;  // already stored: nothing to write
  QSaveFile f(filePath());
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = ini.text().toUtf8();
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace vt
