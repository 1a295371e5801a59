// The station on a noisy line, in virtual time: it never dispatches a frame
// whose LRC fails, takes the first clean frame after a burst, keeps every
// setting, and is back to a steady link as soon as the line is clean again.

#include "FrameWatch.h"
#include "NoisyStation.h"
#include "SimState.h"
#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTest>

#include <random>

using namespace vt;
using vt::fuzz::NoisyStation;
using vt::test::onReceived;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the unit keeps for the operator: presets, limits, offsets, tours and its setup.
bool sameSettings(const sim::SimState& a, const sim::SimState& b) {
  for (int i = 0; i < sim::kPresetCount; ++i) {
    const auto& pa = a.presets[std::size_t(i)];
    const auto& pb = b.presets[std::size_t(i)];
    if (pa.angle != pb.angle || pa.lens != pb.lens) return false;
  }
  return a.platform.softLimits == b.platform.softLimits && a.platform.offset == b.platform.offset &&
         a.tours.entries == b.tours.entries && a.setup.motionProfile == b.setup.motionProfile &&
         a.setup.commTimeout == b.setup.commTimeout && a.setup.heaterMode == b.setup.heaterMode &&
         a.platform.directions == b.platform.directions && a.cameras.portSettings == b.cameras.portSettings &&
         a.cameras.lensConfig == b.cameras.lensConfig && a.address == b.address;
}

}  // namespace

class NoiseTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("vantelor.sim.debug=false")); }
  void init() { vt::test::failOnAnyWarning(); }

  void noisyLine_data() {
    QTest::addColumn<double>("ber");
    QTest::addColumn<double>("drop");
    QTest::addColumn<double>("insert");
    QTest::newRow("bit errors 1e-5") << 1e-5 << 0.0 << 0.0;
    QTest::newRow("bit errors 1e-4") << 1e-4 << 0.0 << 0.0;
    QTest::newRow("bit errors 1e-3") << 1e-3 << 0.0 << 0.0;
    QTest::newRow("bytes lost") << 0.0 << 1e-3 << 0.0;
    QTest::newRow("bytes inserted") << 0.0 << 0.0 << 1e-3;
    QTest::newRow("all at once, heavy") << 1e-3 << 1e-3 << 1e-3;
  }

  // Ten minutes of polling on the noisy line.
  void noisyLine() {
    QFETCH(double, ber);
    QFETCH(double, drop);
    QFETCH(double, insert);
    NoisyStation r;
    QVERIFY(r.connect());
    r.link().setSoftLimitOverride(true);  // the operator's override
    r.pollsWithoutOverride = 0;
    const QByteArray settingsFile = fileBytes(r.station->portSettings().filePath());
    const sim::SimState unitBefore = r.unit().state();
    const std::uint64_t heardBefore = r.watch->dispatched();

    r.setNoise(ber, drop, insert);
    r.clock.advanceMs(10 * 60 * 1000);
    QVERIFY2(!r.watch->fault(), r.watch->fault());
    QVERIFY(r.unit().line().harmed() > 0);                // the line was noisy,
    QVERIFY(r.watch->dispatched() - heardBefore > 3000);  // yet most polls were answered

    // Nothing the operator set was lost: not the override, not the settings
    // file, not what the unit stores.
    QCOMPARE(r.pollsWithoutOverride, std::uint64_t(0));
    QCOMPARE(fileBytes(r.station->portSettings().filePath()), settingsFile);
    QVERIFY(sameSettings(r.unit().state(), unitBefore));
    QCOMPARE(r.link().UnitID(), std::uint8_t(0));
    QVERIFY(r.station->tabsEnabled());

    // A clean line again: the next poll is answered and the link shows it.
    r.setNoise(0);
    r.clock.advanceMs(300);
    QCOMPARE(r.link().answer(), LinkAnswer::Answering);
    QVERIFY(!r.link().NoReply());
  }

  // Bursts of many lengths at every moment of the poll cycle: the first reply
  // that crosses the line clean after each burst is the next frame dispatched.
  void firstCleanFrameAfterABurst() {
    NoisyStation r;
    QVERIFY(r.connect());
    r.logReplies = true;
    struct Dispatched {
      std::size_t repliesSent;
      std::vector<std::uint8_t> payload;
    };
    std::vector<Dispatched> dispatched;
    onReceived(r.link(), [&] {
      if (r.watch->dispatched() > dispatched.size()) dispatched.push_back({r.replies.size(), r.watch->lastPayload()});
    });
    dispatched.resize(std::size_t(r.watch->dispatched()));

    std::mt19937 rng(7);
    int checked = 0;
    for (int burst = 0; burst < 300; ++burst) {
      // Set ahead of the bytes it hits: the unit meets the line with a reply as it sends it.
      const qint64 from = r.clock.nowUs() + 100'000 + std::uniform_int_distribution<qint64>(0, 100'000)(rng);
      const qint64 until = from + std::uniform_int_distribution<qint64>(1'000, 60'000)(rng);
      r.unit().line().burst(from, until);
      r.clock.advanceUs(until - r.clock.nowUs());
      const std::size_t before = std::size_t(
          std::find_if(r.replies.begin(), r.replies.end(), [&](const auto& s) { return s.atUs >= from - 30'000; }) -
          r.replies.begin());
      // The first reply sent whole after the burst, given time to arrive.
      std::size_t clean = before;
      QVERIFY(r.clock.runUntil(
          [&] {
            while (clean < r.replies.size() && !r.replies[clean].clean) ++clean;
            return clean < r.replies.size() && r.clock.nowUs() > r.replies[clean].atUs + 60'000;
          },
          5000));
      const auto next = std::find_if(dispatched.begin(), dispatched.end(),
                                     [&](const Dispatched& d) { return d.repliesSent > clean; });
      QVERIFY2(next != dispatched.end(), qPrintable(QStringLiteral("burst %1: nothing dispatched").arg(burst)));
      QVERIFY2(next->payload == r.replies[clean].payload,
               qPrintable(QStringLiteral("burst %1: the first clean reply was not taken").arg(burst)));
      QVERIFY2(!r.watch->fault(), r.watch->fault());
      ++checked;
    }
    QCOMPARE(checked, 300);
  }
};

QTEST_GUILESS_MAIN(NoiseTest)
#include "tst_noise.moc"
