/*
 * Holds the chosen port and rate in memory and mirrors them to the settings file. load() starts
 * from the defaults, takes what the file holds, then brings both values into range and finds the
 * matching menu index. Each accepted choice changes memory first and then rewrites both fields
 * through write(), which refuses while readError_ is set.
 */
#include "PortSettings.h"

#include "FileAccess.h"

#include <QDir>

#include <optional>

namespace vt {

namespace {

// Each text brings its own leading space, since the caption puts it straight after the rate; None
// adds nothing.
const char* stateText(LinkState s) {
  switch (s) {
    case LinkState::None:
      return "";
    case LinkState::Offline:
      return " Offline";
    case LinkState::InitializingPanTilt:
      return " Initializing Pan & Tilt";
    case LinkState::InitializingCamera:
      return " Initializing Camera";
    case LinkState::Online:
      return " Online";
  }
  return "";
}

// A field of the file, when all its bytes are there.
std::optional<qint32> readLe(const QByteArray& b, int offset, int width) {
  if (b.size() < offset + width) return std::nullopt;
  quint32 v = 0;
  for (int i = 0; i < width; ++i) v |= quint32(static_cast<quint8>(b[offset + i])) << (8 * i);
  // Two bytes are sign-extended: FF FF reads as -1, not 65535, and load() then turns it into port
  // 1.
  if (width == 2) return static_cast<qint16>(static_cast<quint16>(v));
  return static_cast<qint32>(v);
}

// The rates a serial port runs at; anything else (a damaged file) is not opened.
constexpr qint32 kMinBaud = 300;
constexpr qint32 kMaxBaud = 115200;

}  // namespace

QString progVersionText() { return QString::number(double(kProgVersion), 'f', 2); }

// An empty dir is resolved here, once, so a later change of working directory does not move the
// file.
PortSettings::PortSettings(QString dir) : dir_(dir.isEmpty() ? QDir::currentPath() : std::move(dir)) {}

QString PortSettings::filePath() const { return QDir(dir_).filePath(QStringLiteral("VANTELOR.BIN")); }

bool PortSettings::write() {
  if (!readError_.isEmpty()) {
    lastError_ = readError_ + QStringLiteral(", so the station leaves it as it is");
    return false;
  }
  QByteArray b(6, '\0');
  const auto port = static_cast<quint16>(static_cast<qint16>(comPort_));
  b[0] = char(port & 0xFF);
  b[1] = char(port >> 8);
  const auto baud = static_cast<quint32>(baudRate_);
  // Low byte first: 9600 (0x2580) is stored as 80 25 00 00.
  for (int i = 0; i < 4; ++i) b[2 + i] = char((baud >> (8 * i)) & 0xFF);
  lastError_ = writeFileWhole(filePath(), b);
  return lastError_.isEmpty();
}

// A field cut short or missing takes its default, as does one out of range
// (0 included, which stands for 9600). A corrected value is not written back.
void PortSettings::take(const QByteArray& b) {
  comPort_ = readLe(b, 0, 2).value_or(1);
  baudRate_ = readLe(b, 2, 4).value_or(9600);
}

bool PortSettings::load() {
  // Cleared before anything else, or write() would refuse to create a missing file.
  readError_.clear();
  comPort_ = 1;
  baudRate_ = 9600;
  const FileRead r = readFileBounded(filePath(), kMaxBinBytes);
  bool ok = true;
  if (r.ok())
    take(r.bytes);
  else if (r.outcome == FileRead::Outcome::Missing)
    ok = write();
  else
    readError_ = r.error;
  if (comPort_ < 1 || comPort_ > 8) comPort_ = 1;
  if (baudRate_ < kMinBaud || baudRate_ > kMaxBaud) baudRate_ = 9600;
  // A rate can be in range yet have no menu item: 115200 is kept, and the index stays -1.
  baudIndex_ = -1;
  for (int i = 0; i < int(kBaudRates.size()); ++i)
    if (kBaudRates[std::size_t(i)] == baudRate_) baudIndex_ = i;
  return ok && readError_.isEmpty();
}

bool PortSettings::chooseComPort(int port) {
  if (port < 1 || port > 8) return false;
  comPort_ = port;
  return write();
}

bool PortSettings::chooseBaudIndex(int index) {
  if (index < 0 || index >= int(kBaudRates.size())) return false;
  baudIndex_ = index;
  baudRate_ = kBaudRates[std::size_t(index)];
  return write();
}

QString captionText(const QString& port, qint32 baud, LinkState state) {
  return QStringLiteral("Dual Camera Remote Control Emulator Ver %1 Using %2 At %3%4")
      .arg(progVersionText(), port)
      .arg(baud)
      .arg(QLatin1String(stateText(state)));
}

QString PortSettings::caption(LinkState state, bool simulated, const QString& networkPort) const {
  QString port = simulated ? QStringLiteral("Simulated Unit") : QStringLiteral("COM%1").arg(comPort_);
  // The simulated unit takes precedence, even when a network address is given.
  if (!simulated && !networkPort.isEmpty()) port = networkPort;
  return captionText(port, baudRate_, state);
}

}  // namespace vt
