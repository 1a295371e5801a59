/*
 * Turns the lasting part of a SimState into indented JSON and back, and keeps it in a file.
 * encodeKeptState() gathers the offsets, soft limits, presets, camera settings, unit registers and
 * tours; decodeKeptState() reads them with range checks and hands them over only when all are
 * sound. StateFile adds the disk: load() and save() share written_, the encoding last loaded or
 * written, so that an unchanged state costs no write. Position, motion, faults and a running tour
 * are not stored.
 */
#include "StateFile.h"

#include "FileAccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <span>

namespace vt::sim {

namespace {

// The range of a signed 16-bit number. It also bounds the centre readings, which are held as
// int16_t, so the cast in readInts() cannot overflow there.
constexpr int kAngleMin = -32768, kAngleMax = 32767;

QJsonArray ints(const auto& values) {
  QJsonArray a;
  for (int v : values) a.append(v);
  return a;
}

// Reads whole numbers within lo..hi from an array of exactly out.size().
template <class T>
bool readInts(const QJsonValue& v, std::span<T> out, int lo, int hi) {
  const QJsonArray a = v.toArray();
  if (!v.isArray() || a.size() != qsizetype(out.size())) return false;
  // Elements are stored as they pass, so a failure part way leaves out half filled; callers must
  // read into something they can throw away.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const QJsonValue e = a[qsizetype(i)];
    if (!e.isDouble()) return false;
    const double d = e.toDouble();
    // The range test comes first because converting a double outside int's range is undefined. The
    // round trip through int then catches fractions: 2.5 becomes 2, which differs.
    if (d < lo || d > hi || d != double(int(d))) return false;
    out[i] = static_cast<T>(d);
  }
  return true;
}

// Template deduction does not turn a std::array into a std::span, so this overload does it.
template <class T, std::size_t N>
bool readInts(const QJsonValue& v, std::array<T, N>& out, int lo, int hi) {
  return readInts(v, std::span<T>(out), lo, hi);
}

// One whole number within lo..hi.
template <class T>
bool readInt(const QJsonValue& v, T& out, int lo, int hi) {
  // Wrapping the value in a one-element array applies the same type, range and whole-number
  // checks; a nested array fails as a non-number.
  return readInts(QJsonValue(QJsonArray{v}), std::span<T>(&out, 1), lo, hi);
}

// The result is false every time, so a caller can report and leave in one statement; error may be
// null.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// The current videoPower and aux are left out; load() sets videoPower from the stored power-up
// byte.
QJsonObject encodeCameras(const Cameras& c) {
  QJsonObject camera;
  camera[QStringLiteral("powerUpVideoPower")] = c.powerUpVideoPower;
  camera[QStringLiteral("portSettings")] = ints(c.portSettings);
  camera[QStringLiteral("timeouts")] = ints(c.timeouts);
  camera[QStringLiteral("lensConfig")] = ints(c.lensConfig);
  return camera;
}

// A key of a part left out keeps what the state holds; a key present must be sound.
template <class Read>
bool absentOr(const QJsonObject& part, const char* key, Read read) {
  // A missing key reads as undefined but an explicit null does not, so null goes on to read() and
  // is refused there.
  const QJsonValue v = part[QLatin1String(key)];
  return v.isUndefined() || read(v);
}

// Stops at the first unsound key with the earlier ones already written to cameras, so it has to
// work on a copy.
bool decodeCameras(const QJsonObject& c, Cameras& cameras) {
  return absentOr(c, "powerUpVideoPower",
                  [&](const QJsonValue& v) { return readInt(v, cameras.powerUpVideoPower, 0, 0x0F); }) &&
         absentOr(c, "portSettings", [&](const QJsonValue& v) { return readInts(v, cameras.portSettings, 0, 255); }) &&
         absentOr(c, "timeouts", [&](const QJsonValue& v) { return readInts(v, cameras.timeouts, 0, 255); }) &&
         absentOr(c, "lensConfig", [&](const QJsonValue& v) { return readInts(v, cameras.lensConfig, 0, 255); });
}

// The unit's own registers: its ID, the motion profile, housekeeping, the
// drives' step rates and encoders, the resolvers' centre and the direction bits.
QJsonObject encodeUnit(const SimState& s) {
  // The index reading and the firmware version are not written; after a load they are still the
  // state's own.
  const Setup& st = s.setup;
  QJsonObject unit;
  unit[QStringLiteral("address")] = s.address;
  unit[QStringLiteral("motionProfile")] = ints(st.motionProfile);
  unit[QStringLiteral("commTimeout")] = st.commTimeout;
  unit[QStringLiteral("heaterMode")] = st.heaterMode;
  // Flattened to pan min, pan max, tilt min, tilt max, the order decodeUnit() unpacks. The factory
  // rates give [200, 12000, 200, 9000].
  unit[QStringLiteral("stepRates")] = ints(
      std::array<int, 4>{st.stepRates[Pan].min, st.stepRates[Pan].max, st.stepRates[Tilt].min, st.stepRates[Tilt].max});
  unit[QStringLiteral("encoderFlags")] = st.encoderFlags;
  unit[QStringLiteral("encoderValues")] = ints(st.encoderValues);
  unit[QStringLiteral("centreReading")] = ints(st.centreReading);
  unit[QStringLiteral("directions")] = s.platform.directions;
  return unit;
}

bool decodeUnit(const QJsonObject& o, SimState& s) {
  Setup& st = s.setup;
  // Starts from the current rates, so that a file without stepRates puts the same values back
  // below.
  std::array<std::uint16_t, 4> rates{st.stepRates[Pan].min, st.stepRates[Pan].max, st.stepRates[Tilt].min,
                                     st.stepRates[Tilt].max};
  const bool ok =
      absentOr(o, "address", [&](const QJsonValue& v) { return readInt(v, s.address, 0, 99); }) &&
      absentOr(o, "motionProfile", [&](const QJsonValue& v) { return readInts(v, st.motionProfile, 0, 255); }) &&
      absentOr(o, "commTimeout", [&](const QJsonValue& v) { return readInt(v, st.commTimeout, 0, 255); }) &&
      absentOr(o, "heaterMode", [&](const QJsonValue& v) { return readInt(v, st.heaterMode, 0, 3); }) &&
      absentOr(o, "stepRates", [&](const QJsonValue& v) { return readInts(v, rates, 0, 65535); }) &&
      absentOr(o, "encoderFlags", [&](const QJsonValue& v) { return readInt(v, st.encoderFlags, 0, 7); }) &&
      absentOr(o, "encoderValues", [&](const QJsonValue& v) { return readInts(v, st.encoderValues, 0, 65535); }) &&
      absentOr(o, "centreReading",
               [&](const QJsonValue& v) { return readInts(v, st.centreReading, kAngleMin, kAngleMax); }) &&
      absentOr(o, "directions", [&](const QJsonValue& v) { return readInt(v, s.platform.directions, 0, 0x0F); });
  st.stepRates = {StepRates{rates[0], rates[1]}, StepRates{rates[2], rates[3]}};
  return ok;
}

// Each tour a list of entries, each entry its two bytes [A, B].
QJsonArray encodeTours(const Tours& t) {
  QJsonArray tours;
  for (const auto& entries : t.entries) {
    QJsonArray list;
    // The factory entry {0x42, 0x8A} becomes [66, 138].
    for (const TourEntry& e : entries) list.append(QJsonArray{e.a, e.b});
    tours.append(list);
  }
  return tours;
}

bool decodeTours(const QJsonValue& v, Tours& t) {
  const QJsonArray tours = v.toArray();
  if (!v.isArray() || tours.size() != kTourCount) return false;
  // The number of tours is fixed, but a list may be empty, which clears that tour.
  for (int n = 0; n < kTourCount; ++n) {
    const QJsonArray list = tours[n].toArray();
    if (!tours[n].isArray() || list.size() > kMaxTourEntries) return false;
    auto& entries = t.entries[std::size_t(n)];
    entries.clear();
    for (const QJsonValue& e : list) {
      std::array<std::uint8_t, 2> bytes{};
      if (!readInts(e, bytes, 0, 255)) return false;
      entries.push_back(TourEntry{bytes[0], bytes[1]});
    }
  }
  return true;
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
  root[QStringLiteral("camera")] = encodeCameras(s.cameras);
  root[QStringLiteral("unit")] = encodeUnit(s);
  root[QStringLiteral("tours")] = encodeTours(s.tours);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool decodeKeptState(const QByteArray& contents, SimState& s, QString* error) {
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(contents, &parse);
  if (!doc.isObject()) return fail(error, QStringLiteral("not a state file: %1").arg(parse.errorString()));
  const QJsonObject root = doc.object();
  // Everything is read into a copy: a file refused changes nothing.
  SimState kept = s;
  Platform& platform = kept.platform;
  if (!readInts(root[QStringLiteral("offsets")], platform.offset, kAngleMin, kAngleMax))
    return fail(error, QStringLiteral("offsets: two angles in tenths expected"));
  if (!readInts(root[QStringLiteral("softLimits")], platform.softLimits, kAngleMin, kAngleMax))
    return fail(error, QStringLiteral("softLimits: four angles in tenths expected"));
  // A missing or wrongly typed key gives an empty list, which the count then refuses.
  const QJsonArray list = root[QStringLiteral("presets")].toArray();
  if (list.size() != kPresetCount) return fail(error, QStringLiteral("presets: %1 entries expected").arg(kPresetCount));
  for (int n = 0; n < kPresetCount; ++n) {
    const QJsonObject o = list[n].toObject();
    Preset& p = kept.presets[std::size_t(n)];
    if (!readInts(o[QStringLiteral("angle")], p.angle, kAngleMin, kAngleMax) ||
        !readInts(o[QStringLiteral("lens")], p.lens, 0, 255))
      return fail(error,
                  QStringLiteral("preset %1: two angles in tenths and four lens positions 0-255 expected").arg(n));
  }
  // The camera side, the unit's registers and the tours came later: a file
  // without them keeps the unit's own.
  if (root.contains(QStringLiteral("camera")) &&
      (!root[QStringLiteral("camera")].isObject() ||
       !decodeCameras(root[QStringLiteral("camera")].toObject(), kept.cameras)))
    return fail(error, QStringLiteral("camera: the power-up video/power byte, two port settings, two timeouts and "
                                      "six lens configuration bytes expected"));
  if (root.contains(QStringLiteral("unit")) &&
      (!root[QStringLiteral("unit")].isObject() || !decodeUnit(root[QStringLiteral("unit")].toObject(), kept)))
    return fail(error, QStringLiteral("unit: address 0-99, eight motion profile bytes, comm timeout 0-255, heater "
                                      "mode 0-3, four step rates, encoder flags 0-7 and five values, two centre "
                                      "readings and direction bits 0-15 expected"));
  if (root.contains(QStringLiteral("tours")) && !decodeTours(root[QStringLiteral("tours")], kept.tours))
    return fail(error,
                QStringLiteral("tours: three lists of at most %1 entries of two bytes expected").arg(kMaxTourEntries));
  // Nothing is refused from here on. kept began as a copy of s, so the cameras and setup taken
  // over whole still hold s's own values for what the file does not carry, such as unreported
  // camera answers. Of the tours only the entries are copied, which leaves the running index and
  // progress alone.
  s.address = kept.address;
  s.platform.offset = platform.offset;
  s.platform.softLimits = platform.softLimits;
  s.platform.directions = platform.directions;
  s.presets = kept.presets;
  s.cameras = kept.cameras;
  s.setup = kept.setup;
  s.tours.entries = kept.tours.entries;
  return true;
}

bool StateFile::load(SimState& s) {
  const FileRead file = readFileBounded(path_, kMaxStateFileBytes);
  // Having no file yet counts as success: s stays as it is and error_ is not set.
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
  // Encoded afresh instead of keeping contents, because a file with other spacing or without the
  // later parts would differ from the encoding of the same state and cause a needless write.
  written_ = encodeKeptState(s);
  // The unit powers up with the video and power state it was told to store.
  s.cameras.videoPower = s.cameras.powerUpVideoPower;
  return true;
}

bool StateFile::save(const SimState& s) {
  const QByteArray contents = encodeKeptState(s);
  if (contents == written_) return true;
  // Through the one write path: a state file that is a link to a device or a
  // pipe is refused instead of being replaced by a regular file.
  if (const QString why = writeFileWhole(path_, contents); !why.isEmpty()) {
    error_ = why;
    return false;
  }
  // Set only after a successful write, so a failed save is tried again at the next call even if
  // the state has not changed since.
  written_ = contents;
  return true;
}

}  // namespace vt::sim
