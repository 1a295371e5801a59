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
  SimState edited = factoryState(0);
  edited.presets[0].angle = {10, 20};
  edited.platform.offset = {5, 5};
  return QJsonDocument::fromJson(encodeKeptState(edited)).object();
}
}  // namespace

class SimStateFileTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void keepsPresetsOffsetsAndLimits() {
    SimState a = factoryState(0);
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
    a.cameras.videoPower = 0x0D;
    a.cameras.powerUpVideoPower = 0x06;  // camera 2 video, camera 1 powered
    a.cameras.portSettings = {0x25, 0x03};
    a.cameras.timeouts = {1, 100};
    a.cameras.lensConfig = {0x7F, 1, 2, 0x01, 3, 4};
    QVERIFY(StateFile(path).save(a));
    SimState b = factoryState(0);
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
    QTest::newRow("no soft limits") << "softLimits" << QJsonValue();
    QTest::newRow("a lens position of 256") << "presets" << QJsonValue(lens256);
    QTest::newRow("31 presets") << "presets" << QJsonValue(short31);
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
    QCOMPARE(s.presets[0].angle, factoryState(0).presets[0].angle);
    QCOMPARE(s.platform.offset, factoryState(0).platform.offset);
    QVERIFY(!decodeKeptState(QByteArray("{\"presets\""), s, &error));
  }

  void writesOnlyWhenTheKeptPartsChange() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.json"));
    StateFile file(path);
    SimState s = factoryState(0);
    QVERIFY(file.load(s));  // missing: the factory state stays
    QVERIFY(!QFile::exists(path));
    QVERIFY(file.save(s));
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::remove(path));
    s.platform.position = {1, 1};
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
