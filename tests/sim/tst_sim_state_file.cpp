// The simulated unit's state file: what it keeps, and files it refuses.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "StateFile.h"
#include "TestSupport.h"

using namespace vt::sim;

namespace {
// A good file, with preset 0 moved away from the factory's.
QJsonObject good() {
  // The edits differ from the factory values on purpose. The refusal tests start from a factory
  // state and feed it variations of this file, so a preset 0 of 10/20 or an offset of 5/5 turning
  // up there would mean that a refused file had been applied in part.
  SimState edited = factoryState(0);
  edited.presets[0].angle = {10, 20};
  edited.platform.offset = {5, 5};
  return QJsonDocument::fromJson(encodeKeptState(edited)).object();
}
}  // namespace

namespace {

// Turns a sequence of integers of whatever element type into one line such as "-1234 456".
// Registers made of bytes, words or ints can then share one reader signature and be compared as
// text, and a failing comparison prints the values.
QString numbers(const auto& values) {
  QStringList out;
  for (const auto& v : values) out << QString::number(int(v));
  return out.join(QLatin1Char(' '));
}

// A register the file keeps: where (a top-level key, or "part/key"), how a
// test changes it from the factory's, and how it reads.
struct KeptRegister {
  // Label of the register's data row in the test output.
  const char* name;
  // Path given to without(). The slash also tells keptRegisters() what to expect when the register
  // is missing: a key inside a part is optional.
  const char* key;
  // A plain function pointer, so the lambdas in the table must not capture anything. The value
  // written has to differ from the factory's, which keptRegisters() checks before it relies on the
  // row.
  void (*edit)(SimState&);
  // Reads the register as text, so that rows of quite different types go through the same
  // comparisons.
  QString (*read)(const SimState&);
};

// clang-format off
const KeptRegister kKept[] = {
    {"presets", "presets", [](SimState& s) { s.presets[17] = Preset{{-1234, 456}, {1, 2, 3, 255}}; },
     [](const SimState& s) { return numbers(s.presets[17].angle) + ' ' + numbers(s.presets[17].lens); }},
    {"offsets", "offsets", [](SimState& s) { s.platform.offset = {-200, 35}; },
     [](const SimState& s) { return numbers(s.platform.offset); }},
    {"soft limits", "softLimits", [](SimState& s) { s.platform.softLimits = {1500, -1600, 800, -250}; },
     [](const SimState& s) { return numbers(s.platform.softLimits); }},
    {"power-up video/power", "camera/powerUpVideoPower", [](SimState& s) { s.cameras.powerUpVideoPower = 0x06; },
     [](const SimState& s) { return QString::number(s.cameras.powerUpVideoPower); }},
    {"camera ports", "camera/portSettings", [](SimState& s) { s.cameras.portSettings = {0x25, 0x03}; },
     [](const SimState& s) { return numbers(s.cameras.portSettings); }},
    {"camera timeouts", "camera/timeouts", [](SimState& s) { s.cameras.timeouts = {1, 100}; },
     [](const SimState& s) { return numbers(s.cameras.timeouts); }},
    {"lens configuration", "camera/lensConfig", [](SimState& s) { s.cameras.lensConfig = {0x7F, 1, 2, 0x01, 3, 4}; },
     [](const SimState& s) { return numbers(s.cameras.lensConfig); }},
    {"unit ID", "unit/address", [](SimState& s) { s.address = 42; },
     [](const SimState& s) { return QString::number(s.address); }},
    {"motion profile", "unit/motionProfile", [](SimState& s) { s.setup.motionProfile = {1, 2, 3, 4, 5, 6, 7, 255}; },
     [](const SimState& s) { return numbers(s.setup.motionProfile); }},
    {"comm timeout", "unit/commTimeout", [](SimState& s) { s.setup.commTimeout = 0; },
     [](const SimState& s) { return QString::number(s.setup.commTimeout); }},
    {"heater mode", "unit/heaterMode", [](SimState& s) { s.setup.heaterMode = 3; },
     [](const SimState& s) { return QString::number(s.setup.heaterMode); }},
    {"step rates", "unit/stepRates", [](SimState& s) { s.setup.stepRates = {StepRates{1, 65535}, StepRates{300, 400}}; },
     [](const SimState& s) {
       // The two StepRates are flattened in the order min, max of axis 0, then min, max of axis 1.
       // The edited register reads "1 65535 300 400", so swapped axes or swapped bounds would
       // show.
       const auto& r = s.setup.stepRates;
       return numbers(std::array<int, 4>{r[0].min, r[0].max, r[1].min, r[1].max});
     }},
    {"encoder flags", "unit/encoderFlags", [](SimState& s) { s.setup.encoderFlags = 0x04; },
     [](const SimState& s) { return QString::number(s.setup.encoderFlags); }},
    {"encoder values", "unit/encoderValues", [](SimState& s) { s.setup.encoderValues = {1, 2, 65535, 4, 5}; },
     [](const SimState& s) { return numbers(s.setup.encoderValues); }},
    {"centre readings", "unit/centreReading", [](SimState& s) { s.setup.centreReading = {-32768, 32767}; },
     [](const SimState& s) { return numbers(s.setup.centreReading); }},
    {"direction bits", "unit/directions", [](SimState& s) { s.platform.directions = 0x09; },
     [](const SimState& s) { return QString::number(s.platform.directions); }},
    {"tours", "tours", [](SimState& s) {
       // Emptying the first tour matters as much as filling the third: the factory's first tour
       // has entries, so a decoder that took an empty list for a missing one would bring them
       // back.
       s.tours.entries[0].clear();
       s.tours.entries[2] = {{0x07, 0x8C}, {0xFF, 0x00}};
     },
     [](const SimState& s) {
       // Each tour starts with a bar, even an empty one, so an entry that slipped into another
       // tour changes the text. With the second tour still empty, as the factory has it, the
       // edited tours read "|||7,140 255,0 ".
       QString t;
       for (const auto& entries : s.tours.entries) {
         t += QLatin1Char('|');
         for (const TourEntry& e : entries) t += QStringLiteral("%1,%2 ").arg(e.a).arg(e.b);
       }
       return t;
     }},
};
// clang-format on

// The file's JSON with one key (top-level or "part/key") taken out.
QByteArray without(const QByteArray& file, const QString& key) {
  // Works on the parsed JSON, so the result stays well formed and lacks nothing but the key. A
  // path has one or two levels; a third would be ignored.
  QJsonObject root = QJsonDocument::fromJson(file).object();
  const QStringList path = key.split(QLatin1Char('/'));
  if (path.size() == 1) {
    root.remove(key);
  } else {
    // toObject() returns a copy. The shortened part has to be assigned back to the root, otherwise
    // the key would still be in the output.
    QJsonObject part = root[path[0]].toObject();
    part.remove(path[1]);
    root[path[0]] = part;
  }
  return QJsonDocument(root).toJson();
}

}  // namespace

// Tests the kept state at two levels: encodeKeptState() and decodeKeptState() in memory, and
// StateFile on disk. The usual pattern is to edit one state, encode it and decode it into a fresh
// factory state, so that an edited value can have come from the file alone.
class SimStateFileTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void keptRegisters_data() {
    // The row carries an index into kKept, because the table's function pointers would otherwise
    // need columns of their own. A register added to kKept is tested without further changes here.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kKept)); ++i) QTest::newRow(kKept[i].name) << i;
  }
  // Each register survives the file; where it lacks the register (a file of
  // an older version) the unit keeps its own and the rest still loads.
  void keptRegisters() {
    QFETCH(int, row);
    const KeptRegister& r = kKept[row];
    const SimState factory = factoryState(0);
    SimState edited = factoryState(0);
    r.edit(edited);
    // Without this check a row whose edit equals the factory value would pass the round trip even
    // if the register were never written to the file.
    QVERIFY(r.read(edited) != r.read(factory));
    SimState loaded = factoryState(0);
    QString error;
    QVERIFY2(decodeKeptState(encodeKeptState(edited), loaded, &error), qPrintable(error));
    QCOMPARE(r.read(loaded), r.read(edited));
    // Reading one register back can't show damage to another. Encoding the loaded state again
    // compares all the kept parts at once.
    QCOMPARE(encodeKeptState(loaded), encodeKeptState(edited));  // nothing else changed on the way

    const QString key = QLatin1String(r.key);
    // Presets, offsets and soft limits are top-level keys that a file must have. Keys within
    // "camera" or "unit" may be missing, and so may "tours", the one optional key without a slash.
    const bool required = !key.contains(QLatin1Char('/')) && key != QLatin1String("tours");
    SimState old = factoryState(0);
    // Preset 3 is the witness that the rest of the file was loaded although one register was
    // missing. In the presets row the load is refused, so it isn't looked at.
    old.presets[3].angle = {11, 22};
    r.edit(old);
    SimState fromOld = factoryState(0);
    const bool loads = decodeKeptState(without(encodeKeptState(old), key), fromOld, &error);
    QCOMPARE(loads, !required);
    if (loads) {
      // fromOld began as the factory state, so "keeps its own" shows here as the factory value and
      // not as the edited one.
      QCOMPARE(r.read(fromOld), r.read(factory));
      QCOMPARE(fromOld.presets[3].angle, (std::array<int, 2>{11, 22}));
    }
  }

  // A file as the first versions wrote it: presets, offsets and soft limits only.
  void aFileOfTheFirstVersionLoadsWithTheUnitsOwnForTheRest() {
    QJsonObject root = good();
    for (const char* key : {"camera", "unit", "tours"}) root.remove(QLatin1String(key));
    // Address 7 and timeout 9 are deliberately not what factoryState(0) holds. They tell a decoder
    // that leaves missing parts alone from one that resets them to the factory's.
    SimState s = factoryState(7);
    s.setup.commTimeout = 9;
    QString error;
    QVERIFY2(decodeKeptState(QJsonDocument(root).toJson(), s, &error), qPrintable(error));
    QCOMPARE(s.presets[0].angle, (std::array<int, 2>{10, 20}));
    QCOMPARE(s.platform.offset, (std::array<int, 2>{5, 5}));
    QCOMPARE(int(s.address), 7);
    QCOMPARE(int(s.setup.commTimeout), 9);
    QCOMPARE(s.tours.entries, factoryState(0).tours.entries);
  }

  void keepsPresetsOffsetsAndLimits() {
    SimState a = factoryState(0);
    // Negative angles and a lens byte of 255 cover the sign and the top of the byte range. Preset
    // 1 is left alone and compared below, to show that the edit stays with its own index.
    a.presets[17] = Preset{{-1234, 456}, {1, 2, 3, 255}};
    a.platform.offset = {-200, 35};
    a.platform.softLimits = {1500, -1600, 800, -250};
    a.platform.position = {77, 88};  // where the platform stands is not kept
    SimState b = factoryState(0);
    QString error;
    QVERIFY2(decodeKeptState(encodeKeptState(a), b, &error), qPrintable(error));
    QCOMPARE(b.presets[17].angle, a.presets[17].angle);
    QCOMPARE(b.presets[17].lens, a.presets[17].lens);
    QCOMPARE(b.presets[1].angle, a.presets[1].angle);
    QCOMPARE(b.platform.offset, a.platform.offset);
    QCOMPARE(b.platform.softLimits, a.platform.softLimits);
    QCOMPARE(b.platform.position, factoryState(0).platform.position);
  }

  // The stored power-up video/power state, the camera ports, timeouts and lens
  // configuration are kept; the unit powers up in the stored video/power state.
  void keepsTheCameraSideAndPowersUpInTheStoredState() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.json"));
    SimState a = factoryState(0);
    // The live state differs from the stored power-up state, so the check after loading can tell
    // which of the two was restored: videoPower must come back as 0x06, not 0x0D.
    a.cameras.videoPower = 0x0D;
    a.cameras.powerUpVideoPower = 0x06;  // camera 2 video, camera 1 powered
    a.cameras.portSettings = {0x25, 0x03};
    a.cameras.timeouts = {1, 100};
    a.cameras.lensConfig = {0x7F, 1, 2, 0x01, 3, 4};
    QVERIFY(StateFile(path).save(a));
    SimState b = factoryState(0);
    // A second StateFile object does the loading, so the values have to come from the disk and not
    // from anything the saving object remembers.
    QVERIFY(StateFile(path).load(b));
    QCOMPARE(b.cameras.powerUpVideoPower, std::uint8_t(0x06));
    QCOMPARE(b.cameras.videoPower, std::uint8_t(0x06));
    QCOMPARE(b.cameras.portSettings, a.cameras.portSettings);
    QCOMPARE(b.cameras.timeouts, a.cameras.timeouts);
    QCOMPARE(b.cameras.lensConfig, a.cameras.lensConfig);
    // A file written before the camera side was kept still loads, with the unit's own camera side.
    QJsonObject old = good();
    old.remove(QStringLiteral("camera"));
    SimState c = factoryState(0);
    QString error;
    QVERIFY2(decodeKeptState(QJsonDocument(old).toJson(), c, &error), qPrintable(error));
    QCOMPARE(c.cameras.portSettings, factoryState(0).cameras.portSettings);
    // A bad camera part is refused and changes nothing.
    QJsonObject bad = good();
    QJsonObject camera = bad[QStringLiteral("camera")].toObject();
    // The rest of the file stays good, including preset 0 at 10/20. That makes the last check
    // below meaningful: valid presets must not be applied when the camera part is refused.
    camera[QStringLiteral("powerUpVideoPower")] = 0x40;
    bad[QStringLiteral("camera")] = camera;
    SimState d = factoryState(0);
    QVERIFY(!decodeKeptState(QJsonDocument(bad).toJson(), d, &error));
    QVERIFY(error.startsWith(QStringLiteral("camera:")));
    QCOMPARE(d.presets[0].angle, factoryState(0).presets[0].angle);
  }

  // Each row replaces one part of a good file.
  void malformedFilesAreRefusedAndChangeNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    const QJsonArray presets = good()[QStringLiteral("presets")].toArray();
    // Each variation starts as a copy of the good presets and breaks one thing: here a lens value
    // one above the byte maximum of 255, further down a list one preset short.
    QJsonArray lens256 = presets;
    QJsonObject first = lens256[0].toObject();
    first[QStringLiteral("lens")] = QJsonArray{256, 0, 0, 0};
    lens256[0] = first;
    QJsonArray short31 = presets;
    short31.removeLast();
    QTest::newRow("an offset beyond the field") << "offsets" << QJsonValue(QJsonArray{40000, 0});
    QTest::newRow("an offset not whole") << "offsets" << QJsonValue(QJsonArray{1.5, 0});
    QTest::newRow("an offset as text") << "offsets" << QJsonValue(QJsonArray{QStringLiteral("1"), 0});
    QTest::newRow("three soft limits") << "softLimits" << QJsonValue(QJsonArray{1, 2, 3});
    // A null value stands for "remove the key", see the test body. The other rows put their value
    // in its place.
    QTest::newRow("no soft limits") << "softLimits" << QJsonValue();
    QTest::newRow("a lens position of 256") << "presets" << QJsonValue(lens256);
    QTest::newRow("31 presets") << "presets" << QJsonValue(short31);
    QJsonObject unit = good()[QStringLiteral("unit")].toObject();
    // Copies the good unit part for each call, so a row has one bad key and doesn't inherit the
    // one before it.
    const auto unitWith = [&unit](const char* key, const QJsonValue& v) {
      QJsonObject u = unit;
      u[QLatin1String(key)] = v;
      return QJsonValue(u);
    };
    QTest::newRow("unit ID 100") << "unit" << unitWith("address", 100);
    QTest::newRow("heater mode 4") << "unit" << unitWith("heaterMode", 4);
    QTest::newRow("seven motion profile bytes") << "unit" << unitWith("motionProfile", QJsonArray{1, 2, 3, 4, 5, 6, 7});
    QTest::newRow("a step rate beyond 16 bits") << "unit" << unitWith("stepRates", QJsonArray{1, 65536, 1, 1});
    QTest::newRow("direction bits 16") << "unit" << unitWith("directions", 16);
    QTest::newRow("unit not an object") << "unit" << QJsonValue(3);
    // The tour with too many entries sits among three tours, the number expected, and its entries
    // are valid in themselves. Only its length is left as a reason to refuse the file.
    QJsonArray tour65;
    for (int i = 0; i < 65; ++i) tour65.append(QJsonArray{1, 1});
    QTest::newRow("a tour of 65 entries") << "tours" << QJsonValue(QJsonArray{tour65, QJsonArray{}, QJsonArray{}});
    QTest::newRow("a tour entry byte 256")
        << "tours" << QJsonValue(QJsonArray{QJsonArray{QJsonArray{256, 0}}, QJsonArray{}, QJsonArray{}});
    QTest::newRow("two tours") << "tours" << QJsonValue(QJsonArray{QJsonArray{}, QJsonArray{}});
  }
  void malformedFilesAreRefusedAndChangeNothing() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject root = good();
    if (value.isNull())
      root.remove(key);
    else
      root[key] = value;
    SimState s = factoryState(0);
    QString error;
    QVERIFY(!decodeKeptState(QJsonDocument(root).toJson(), s, &error));
    QVERIFY(!error.isEmpty());
    // good() carries another preset 0 and another offset. Finding the factory's here shows that
    // nothing was copied into the state before the whole file had been checked.
    QCOMPARE(s.presets[0].angle, factoryState(0).presets[0].angle);
    QCOMPARE(s.platform.offset, factoryState(0).platform.offset);
    QVERIFY(!decodeKeptState(QByteArray("{\"presets\""), s, &error));
  }

  void writesOnlyWhenTheKeptPartsChange() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.json"));
    // The same object is used for the saves that follow, since the point is what it remembers
    // between them.
    StateFile file(path);
    SimState s = factoryState(0);
    QVERIFY(file.load(s));  // missing: the factory state stays
    QVERIFY(!QFile::exists(path));
    QVERIFY(file.save(s));
    QVERIFY(QFile::exists(path));
    // Deleting the file makes a write visible: if the next save writes, the file is back. It also
    // shows that the comparison is with the remembered state and not with what is on the disk.
    QVERIFY(QFile::remove(path));
    s.platform.position = {1, 1};
    // Returns true although nothing is written, so a true result means that there was no failure,
    // not that a file now exists.
    QVERIFY(file.save(s));
    QVERIFY(!QFile::exists(path));  // nothing kept changed: not written again
    s.presets[3].lens[0] = 9;
    QVERIFY(file.save(s));
    SimState t = factoryState(0);
    QVERIFY(StateFile(path).load(t));
    QCOMPARE(t.presets[3].lens[0], std::uint8_t(9));
  }
};

QTEST_GUILESS_MAIN(SimStateFileTest)
#include "tst_sim_state_file.moc"
