#include "StationConfig.h"

#include "IniText.h"
#include "NetAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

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

const QByteArray kUtf8Mark("\xef\xbb\xbf");

// The file's bytes as text, and back. A UTF-8 file keeps its byte order mark
// if it has one. A file that is not UTF-8 (one saved in a Windows code page by
// another tool, say) is taken byte for byte as Latin-1 and written back the
// same way, so the lines the station does not change keep their bytes.
struct FileText {
  QString text;
  bool latin1 = false;
  bool mark = false;

  static FileText from(const QByteArray& bytes) {
    FileText f;
    f.mark = bytes.startsWith(kUtf8Mark);
    const QByteArray body = f.mark ? bytes.mid(kUtf8Mark.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    f.text = utf8(body);
    if (utf8.hasError()) {
      f.mark = false;
      f.latin1 = true;
      f.text = QString::fromLatin1(bytes);
    }
    return f;
  }

  // Empty when the text holds a character the file's encoding cannot.
  std::optional<QByteArray> bytes(const QString& t) const {
    if (!latin1) return (mark ? kUtf8Mark : QByteArray()) + t.toUtf8();
    if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0xFF; })) return std::nullopt;
    return t.toLatin1();
  }
};

FileText readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return FileText::from(f.readAll());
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

IniText StationConfig::read() const { return IniText(readFile(filePath()).text); }

void StationConfig::load() {
  const IniText ini = read();
  bool anyDevice = false;
  for (int n = 1; n <= 8; ++n) {
    devices_[n - 1] = ini.value(comKey(n)).value_or(QString()).trimmed();
    if (devices_[n - 1].isEmpty()) devices_[n - 1] = defaultDeviceFor(n);
    // A port on a serial device server counts as present: whether it answers shows only when it is opened.
    anyDevice = anyDevice || isNetworkMapping(devices_[n - 1]) || QFileInfo::exists(devices_[n - 1]);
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
  const FileText file = readFile(filePath());
  IniText ini(file.text);
  if (!ini.setValue(key, v)) return true;  // already stored: nothing to write
  const std::optional<QByteArray> bytes = file.bytes(ini.text());
  if (!bytes) return false;
  QSaveFile f(filePath());
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(*bytes) != bytes->size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace vt
