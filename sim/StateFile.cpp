#include "StateFile.h"

#include "FileAccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vt::sim {

namespace {

constexpr int kAngleMin = -32768, kAngleMax = 32767;

QJsonArray ints(const auto& values) {
  QJsonArray a;
  for (int v : values) a.append(v);
  return a;
}

// Reads N whole numbers within lo..hi from an array of exactly N.
template <std::size_t N, class T>
bool readInts(const QJsonValue& v, std::array<T, N>& out, int lo, int hi) {
  const QJsonArray a = v.toArray();
  if (!v.isArray() || a.size() != qsizetype(N)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const QJsonValue e = a[qsizetype(i)];
    if (!e.isDouble()) return false;
    const double d = e.toDouble();
    if (d < lo || d > hi || d != double(int(d))) return false;
    out[i] = static_cast<T>(d);
  }
  return true;
}

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

QByteArray encodeKeptState(const SimState& s) {
  QJsonArray presets;
  for (const Preset& p : s.presets) {
    QJsonObject o;
    o[QStringLiteral("angle")] = ints(p.angle);
    o[QStringLiteral("lens")] = ints(p.lens);
    presets.append(o);
  }
  QJsonObject root;
  root[QStringLiteral("offsets")] = ints(s.platform.offset);
  root[QStringLiteral("softLimits")] = ints(s.platform.softLimits);
  root[QStringLiteral("presets")] = presets;
  const Cameras& c = s.cameras;
  QJsonObject camera;
  camera[QStringLiteral("powerUpVideoPower")] = c.powerUpVideoPower;
  camera[QStringLiteral("portSettings")] = ints(c.portSettings);
  camera[QStringLiteral("timeouts")] = ints(c.timeouts);
  camera[QStringLiteral("lensConfig")] = ints(c.lensConfig);
  root[QStringLiteral("camera")] = camera;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool decodeKeptState(const QByteArray& contents, SimState& s, QString* error) {
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(contents, &parse);
  if (!doc.isObject()) return fail(error, QStringLiteral("not a state file: %1").arg(parse.errorString()));
  const QJsonObject root = doc.object();
  Platform platform = s.platform;
  if (!readInts(root[QStringLiteral("offsets")], platform.offset, kAngleMin, kAngleMax))
    return fail(error, QStringLiteral("offsets: two angles in tenths expected"));
  if (!readInts(root[QStringLiteral("softLimits")], platform.softLimits, kAngleMin, kAngleMax))
    return fail(error, QStringLiteral("softLimits: four angles in tenths expected"));
  const QJsonArray list = root[QStringLiteral("presets")].toArray();
  if (list.size() != kPresetCount) return fail(error, QStringLiteral("presets: %1 entries expected").arg(kPresetCount));
  std::array<Preset, kPresetCount> presets;
  for (int n = 0; n < kPresetCount; ++n) {
    const QJsonObject o = list[n].toObject();
    Preset& p = presets[std::size_t(n)];
    if (!readInts(o[QStringLiteral("angle")], p.angle, kAngleMin, kAngleMax) ||
        !readInts(o[QStringLiteral("lens")], p.lens, 0, 255))
      return fail(error,
                  QStringLiteral("preset %1: two angles in tenths and four lens positions 0-255 expected").arg(n));
  }
  // The camera side came later: a file without it keeps the unit's own.
  Cameras cameras = s.cameras;
  if (root.contains(QStringLiteral("camera"))) {
    const QJsonObject c = root[QStringLiteral("camera")].toObject();
    std::array<std::uint8_t, 1> powerUp{};
    if (!readInts(QJsonValue(QJsonArray{c[QStringLiteral("powerUpVideoPower")]}), powerUp, 0, 0x0F) ||
        !readInts(c[QStringLiteral("portSettings")], cameras.portSettings, 0, 255) ||
        !readInts(c[QStringLiteral("timeouts")], cameras.timeouts, 0, 255) ||
        !readInts(c[QStringLiteral("lensConfig")], cameras.lensConfig, 0, 255))
      return fail(error, QStringLiteral("camera: the power-up video/power byte, two port settings, two timeouts and "
                                        "six lens configuration bytes expected"));
    cameras.powerUpVideoPower = powerUp[0];
  }
  s.platform.offset = platform.offset;
  s.platform.softLimits = platform.softLimits;
  s.presets = presets;
  s.cameras = cameras;
  return true;
}

bool StateFile::load(SimState& s) {
  const FileRead file = readFileBounded(path_, kMaxStateFileBytes);
  if (file.outcome == FileRead::Outcome::Missing) return true;
  if (!file.ok()) {
    error_ = file.error;
    return false;
  }
  const QByteArray& contents = file.bytes;
  QString why;
  if (!decodeKeptState(contents, s, &why)) {
    error_ = QStringLiteral("%1: %2").arg(path_, why);
    return false;
  }
  written_ = encodeKeptState(s);
  // The unit powers up with the video and power state it was told to store.
  s.cameras.videoPower = s.cameras.powerUpVideoPower;
  return true;
}

bool StateFile::save(const SimState& s) {
  const QByteArray contents = encodeKeptState(s);
  if (contents == written_) return true;
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size() || !f.commit()) {
    error_ = QStringLiteral("cannot write %1: %2").arg(path_, f.errorString());
    return false;
  }
  written_ = contents;
  return true;
}

}  // namespace vt::sim
