#include "UnitRegisters.h"

#include "CameraReads.h"
#include "LensConfig.h"
#include "MotionProfile.h"
#include "Offsets.h"
#include "PresetCommands.h"
#include "SetupReads.h"
#include "SoftLimits.h"
#include "TourEntry.h"

namespace vt {

namespace {

constexpr int kPresets = 32;
constexpr int kSoftLimits = 4;

Field field(const char* name, int offset, int width, int min, int max) {
  Field f;
  f.name = QLatin1String(name);
  f.offset = offset;
  f.width = width;
  f.min = min;
  f.max = max;
  return f;
}
Field byteField(const char* name, int offset, int min = 0, int max = 255) { return field(name, offset, 1, min, max); }
Field bitsField(const char* name, int offset, int bits, int shift = 0, int max = -1) {
  Field f = field(name, offset, 1, 0, max < 0 ? (1 << bits) - 1 : max);
  f.shift = shift;
  f.bits = bits;
  return f;
}
Field wordField(const char* name, int offset, int min, int max) { return field(name, offset, 2, min, max); }
Field signedField(const char* name, int offset) {
  Field f = field(name, offset, 2, -32768, 32767);
  f.isSigned = true;
  return f;
}
// An angle in tenths of a degree, shown in degrees.
Field angleField(const char* name, int offset, int min = -32768, int max = 32767) {
  Field f = signedField(name, offset);
  f.min = min;
  f.max = max;
  f.scale = 10;
  return f;
}
Register named(const QString& key, const QString& label, UnitRead read) {
  Register r;
  r.key = key;
  r.label = label;
  r.read = std::move(read);
  return r;
}
Field fixed(Field f) {
  f.writable = false;
  return f;
}

UnitRead exchangeOf(Payload command, std::uint8_t opcode, std::vector<std::uint8_t> named, std::size_t length) {
  return UnitRead{std::move(command), replyNaming(opcode, std::move(named), length)};
}

// The set of the registers whose set carries the reply's fields as they stand,
// after the opcode and any leading bytes: one byte a field, two for a word.
std::function<std::vector<UnitRead>(const Values&)> plainSet(std::vector<Field> fields, std::uint8_t opcode,
                                                             Payload lead, std::size_t replyLength) {
  return [fields, opcode, lead, replyLength](const Values& v) {
    Payload p{opcode};
    p.insert(p.end(), lead.begin(), lead.end());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      p.push_back(lowByte(v[i]));
      if (fields[i].width == 2) p.push_back(highByte(v[i]));
    }
    return std::vector<UnitRead>{exchangeOf(std::move(p), opcode, {}, replyLength)};
  };
}

Register plain(const char* key, const char* label, Payload get, std::size_t length, std::vector<Field> fields,
               Payload lead = {}) {
  const std::uint8_t opcode = get.front();
  Register r = named(QLatin1String(key), QLatin1String(label), exchangeOf(std::move(get), opcode, {}, length));
  r.fields = std::move(fields);
  r.write = plainSet(r.fields, opcode, std::move(lead), length);
  return r;
}

Register readOnly(const char* key, const char* label, Payload get, std::size_t length, std::vector<Field> fields,
                  const char* why) {
  const std::uint8_t opcode = get.front();
  Register r = named(QLatin1String(key), QLatin1String(label), exchangeOf(std::move(get), opcode, {}, length));
  r.fields = std::move(fields);
  r.compared = why != nullptr;
  r.notWritten = why ? QLatin1String(why) : QString();
  return r;
}

Register motionProfile() {
  std::vector<Field> f;
  const char* names[] = {"panStartSpeed", "panAccelRate", "panRampDown", "panStopSpeed",
                         "tiltStartSpeed", "tiltAccelRate", "tiltRampDown", "tiltStopSpeed"};
  const int max[] = {127, 255, 63, 127};
  for (int i = 0; i < 8; ++i) f.push_back(byteField(names[i], i, 1, max[i % 4]));
  Register r = plain("motionProfile", "Motion profile", GetMotionProfileCommand(), 9, f);
  r.decode = [](std::size_t i, int raw) { return profileValueFromReply(int(i), std::uint8_t(raw)); };
  return r;
}

Register stepRates(int axis) {
  const bool pan = axis == 0;
  Register r = plain(pan ? "panStepRates" : "tiltStepRates", pan ? "Pan step rates" : "Tilt step rates",
                     pan ? GetPanStepRatesCommand() : GetTiltStepRatesCommand(), 5,
                     {wordField("min", 0, 115, 30000), wordField("max", 2, 116, 30000)}, {0x00});
  r.factory = true;
  return r;
}

Register encoderSetup() {
  Register r = plain("encoderSetup", "Encoder setup", GetEncoderSetupCommand(), 12,
                     {bitsField("flags", 0, 3), wordField("panUp", 1, 1, 32767), wordField("panDown", 3, 1, 32767),
                      wordField("panRollover", 5, 0, 32767), wordField("tiltUp", 7, 1, 32767),
                      wordField("tiltDown", 9, 1, 32767)});
  r.factory = true;
  return r;
}

Register directions() {
  Register r = plain("directions", "Motor and resolver directions", GetDirectionBitsCommand(), 2,
                     {bitsField("bits", 0, 4)});
  r.factory = true;
  return r;
}

Register lensConfig() {
  Register r = named(QStringLiteral("lensConfig"), QStringLiteral("Lens configuration"),
             exchangeOf(GetLensConfigCommand(LensSettings{}), 0x61, {}, 7));
  r.fields = {bitsField("lens1Cfg", 0, 7),   byteField("zoomMinSpeed1", 1), byteField("focusMinSpeed1", 2),
              bitsField("lens2Cfg", 3, 7),   byteField("zoomMinSpeed2", 4), byteField("focusMinSpeed2", 5)};
  r.write = [](const Values& v) {
    LensSettings s;
    s.Lens1Cfg = std::uint8_t(v[0]);
    s.ZoomMinSpeed = {std::uint8_t(v[1]), std::uint8_t(v[4])};
    s.FocusMinSpeed = {std::uint8_t(v[2]), std::uint8_t(v[5])};
    s.Lens2Cfg = std::uint8_t(v[3]);
    return std::vector<UnitRead>{exchangeOf(SetLensConfigCommand(s), 0x61, {}, 7)};
  };
  return r;
}

Register offsets() {
  Register r = named(QStringLiteral("offsets"), QStringLiteral("Angle offsets"), exchangeOf(GetOffsetsCommand(), 0x85, {}, 5));
  r.fields = {angleField("pan", 0, -1800, 1800), angleField("tilt", 2, -900, 900)};
  r.write = [](const Values& v) {
    return std::vector<UnitRead>{exchangeOf(SetAngleOffsetsCommand(v[0] / 10.0, v[1] / 10.0), 0x80, {}, 5)};
  };
  return r;
}

Register softLimit(int i) {
  static const char* const keys[] = {"softLimitCw", "softLimitCcw", "softLimitUp", "softLimitDown"};
  static const char* const labels[] = {"Soft limit CW", "Soft limit CCW", "Soft limit up", "Soft limit down"};
  Register r = named(QLatin1String(keys[i]), QLatin1String(labels[i]),
             exchangeOf(GetSoftLimitCommand(i), 0x81, {std::uint8_t(i)}, 4));
  r.skip = 2;
  r.rewriteAfter = QStringLiteral("offsets");
  r.fields = {angleField("angle", 0)};
  r.notWritten = QStringLiteral("the unit sets a soft limit only at the present position: set it on the Jog tab");
  return r;
}

Register preset(int n) {
  Register r = named(QStringLiteral("preset%1").arg(n), QStringLiteral("Preset %1").arg(n),
             exchangeOf(ReadPresetCommand(n), 0x40, {std::uint8_t(n)}, 10));
  r.skip = 2;
  r.rewriteAfter = QStringLiteral("offsets");
  r.fields = {angleField("pan", 0),           angleField("tilt", 2),          fixed(byteField("zoom1", 4)),
              fixed(byteField("focus1", 5)), fixed(byteField("zoom2", 6)), fixed(byteField("focus2", 7))};
  r.write = [n](const Values& v) {
    return std::vector<UnitRead>{
        exchangeOf(StoreCoordinatesCommand(n, v[0] / 10.0, v[1] / 10.0), 0x41, {std::uint8_t(n)}, 10)};
  };
  return r;
}

Payload tourCommand(std::uint8_t opcode, int tour, std::vector<std::uint8_t> rest = {}) {
  rest.insert(rest.begin(), {opcode, std::uint8_t(tour)});
  return rest;
}

ListRegister tour(int t) {
  constexpr std::uint8_t kClear = 0x50, kRead = 0x51, kAppend = 0x52, kCount = 0x56;
  ListRegister l;
  l.key = QStringLiteral("tour%1").arg(t + 1);
  l.label = QStringLiteral("Tour %1").arg(t + 1);
  l.count = exchangeOf(tourCommand(kCount, t), kCount, {std::uint8_t(t)}, 3);
  l.maxItems = kMaxTourEntries;
  l.item = [t](int i) {
    return exchangeOf(tourCommand(kRead, t, {std::uint8_t(i)}), kRead, {std::uint8_t(t), std::uint8_t(i)}, 5);
  };
  l.fields = {bitsField("preset", 0, 6, 0, kPresets - 1), bitsField("camera", 0, 2, 6, 2),
              bitsField("dwell", 1, 7, 0, kMaxDwell), bitsField("blank", 1, 1, 7)};
  l.write = [t](const std::vector<Values>& items) {
    std::vector<UnitRead> out{exchangeOf(tourCommand(kClear, t), kClear, {std::uint8_t(t)}, 2)};
    for (const Values& v : items) {
      const EntryBytes e = packEntry(TourEntry{v[0], TourCamera(v[1]), v[2], v[3] != 0});
      out.push_back(exchangeOf(tourCommand(kAppend, t, {e.a, e.b}), kAppend, {std::uint8_t(t)}, 5));
    }
    return out;
  };
  return l;
}

}  // namespace

RegisterTable unitRegisters() {
  RegisterTable t;
  auto& r = t.registers;
  r.push_back(readOnly("firmware", "Firmware revision", GetFirmwareRevCommand(), 6,
                       {byteField("major", 0), byteField("minor", 1), byteField("day", 2), byteField("month", 3),
                        byteField("yearSince2000", 4)},
                       nullptr));
  t.firmware = 0;
  r.push_back(readOnly("unitId", "Unit ID", Payload{0x9F, 0x80}, 2, {byteField("id", 0, 0, 99)},
                       "the unit's address: give it on the Setup tab, then choose it with the ID selector"));
  r.push_back(motionProfile());
  Register timeout = plain("commTimeout", "Comm timeout", GetCommTimeoutCommand(), 2, {byteField("seconds", 0, 0, 120)});
  timeout.decode = [](std::size_t, int raw) { return std::min(raw, 120); };
  r.push_back(timeout);
  r.push_back(plain("heaterMode", "Heater mode", GetHeaterModeCommand(), 2, {bitsField("mode", 0, 2)}));
  r.push_back(readOnly("centre", "Centre position", GetCenterPosCommand(), 5,
                       {signedField("pan", 0), signedField("tilt", 2)},
                       "the unit takes its present position as the centre: set it on the Setup tab"));
  r.push_back(stepRates(0));
  r.push_back(stepRates(1));
  r.push_back(encoderSetup());
  r.push_back(directions());
  r.push_back(plain("cameraPorts", "Camera ports", GetCameraPortsCommand(), 3,
                    {bitsField("camera1", 0, 6), bitsField("camera2", 1, 6)}));
  Register timeouts = plain("cameraTimeouts", "Camera timeouts", GetCameraTimeoutsCommand(), 3,
                            {byteField("camera1", 0, 1, 100), byteField("camera2", 1, 1, 100)});
  timeouts.decode = [](std::size_t, int raw) { return raw >= 1 && raw <= 100 ? raw : 1; };
  r.push_back(timeouts);
  r.push_back(plain("videoPower", "Video and power", GetVideoPowerCommand(), 2, {bitsField("bits", 0, 4)}));
  r.push_back(plain("auxOutputs", "Aux outputs", GetAuxOutputsCommand(), 2, {bitsField("bits", 0, 4)}));
  r.push_back(lensConfig());
  r.push_back(offsets());
  for (int i = 0; i < kSoftLimits; ++i) r.push_back(softLimit(i));
  for (int n = 0; n < kPresets; ++n) r.push_back(preset(n));
  for (int i = 0; i < kTours; ++i) t.lists.push_back(tour(i));
  return t;
}

}  // namespace vt
