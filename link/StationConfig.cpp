#include "StationConfig.h"

#include "FileAccess.h"
#include "IniText.h"
#include "NetAddress.h"

#include <QDir>
#include <QFileInfo>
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
    // A second mark after the first is text of the file and stays (the decoder would drop it).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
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

// The file's text; a missing file reads as empty, one that cannot be read as nothing (error says why).
std::optional<FileText> readFile(const QString& path, QString& error) {
  const FileRead r = readFileBounded(path, kMaxIniBytes);
  if (r.outcome == FileRead::Outcome::Refused) {
    error = r.error;
    return std::nullopt;
  }
  return FileText::from(r.bytes);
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
  QString ignored;  // a file that cannot be read now holds no settings
  const auto file = readFile(filePath(), ignored);
  return IniText(file ? file->text : QString());
}

void StationConfig::load() {
  readError_.clear();
  const auto file = readFile(filePath(), readError_);
  const IniText ini(file ? file->text : QString());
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
  const bool stored = store(key, v);
  if (stored) lastError_.clear();
  return stored;
}

bool StationConfig::store(const QString& key, const QString& v) {
  if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'))) {
    lastError_ = QStringLiteral("a setting of %1 holds one line, and this value holds a line break").arg(filePath());
    return false;
  }
  // What could not be read at the start is the operator's to mend; writing it would lose what it holds.
  if (!readError_.isEmpty()) {
    lastError_ = readError_ + QStringLiteral(", so the station leaves it as it is");
    return false;
  }
  // Read again just before writing: another station may have changed the file meanwhile.
  const std::optional<FileText> file = readFile(filePath(), lastError_);
  if (!file) {
    lastError_ += QStringLiteral(", so the station leaves it as it is");
    return false;
  }
  IniText ini(file->text);
  if (!ini.setValue(key, v)) return true;  // already stored: nothing to write
  const std::optional<QByteArray> bytes = file->bytes(ini.text());
  if (!bytes) {
    lastError_ = QStringLiteral("%1 is kept in a one-byte code page, which cannot hold the new value").arg(filePath());
    return false;
  }
  lastError_ = writeFileWhole(filePath(), *bytes);
  return lastError_.isEmpty();
}

}  // namespace vt
