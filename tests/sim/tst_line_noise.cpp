// The noisy line: bit errors, lost and inserted bytes at their rates, and bursts.

#include <QTest>

#include <bit>

#include "LineNoise.h"
#include "TestSupport.h"

using namespace vt::sim;

class LineNoiseTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // A million bytes through the line: what arrives differs from what was sent as the rates say.
  void rates_data() {
    QTest::addColumn<double>("ber");
    QTest::addColumn<double>("drop");
    QTest::addColumn<double>("insert");
    QTest::newRow("bit errors 1e-5") << 1e-5 << 0.0 << 0.0;
    QTest::newRow("bit errors 1e-3") << 1e-3 << 0.0 << 0.0;
    QTest::newRow("drops") << 0.0 << 1e-3 << 0.0;
    QTest::newRow("inserts") << 0.0 << 0.0 << 1e-3;
    QTest::newRow("clean") << 0.0 << 0.0 << 0.0;
  }
  void rates() {
    QFETCH(double, ber);
    QFETCH(double, drop);
    QFETCH(double, insert);
    constexpr int kBytes = 1'000'000;
    LineNoise line;
    line.setSettings({ber, drop, insert});
    QCOMPARE(line.quiet(0), ber == 0 && drop == 0 && insert == 0);
    std::vector<std::uint8_t> out;
    long flipped = 0, lost = 0, added = 0;
    for (int i = 0; i < kBytes; ++i) {
      const auto sent = static_cast<std::uint8_t>(i * 37);
      out.clear();
      line.pass(sent, i, out);
      if (out.empty()) {
        ++lost;
        continue;
      }
      flipped += std::popcount(unsigned(out[0] ^ sent));
      added += long(out.size()) - 1;
    }
    // Within 15 % (or a handful, for the rare ones) of the expected counts.
    auto near = [](long seen, double expected) { return std::abs(double(seen) - expected) <= 0.15 * expected + 5; };
    QVERIFY2(near(flipped, ber * 8 * kBytes), qPrintable(QString::number(flipped)));
    QVERIFY2(near(lost, drop * kBytes), qPrintable(QString::number(lost)));
    QVERIFY2(near(added, insert * kBytes), qPrintable(QString::number(added)));
    QCOMPARE(line.harmed() == 0, ber == 0 && drop == 0 && insert == 0);
  }

  // A burst spoils every byte that crosses in its time, and only those.
  void burst() {
    LineNoise line;
    line.burst(10'000, 60'000);
    QVERIFY(!line.quiet(0));
    std::vector<std::uint8_t> out;
    for (std::int64_t at = 0; at < 100'000; at += 1000) line.pass(0x55, at, out);
    QCOMPARE(out.size(), std::size_t(100));
    QVERIFY(std::all_of(out.begin(), out.begin() + 10, [](auto b) { return b == 0x55; }));
    QVERIFY(std::count(out.begin() + 10, out.begin() + 60, 0x55) < 5);
    QVERIFY(std::all_of(out.begin() + 60, out.end(), [](auto b) { return b == 0x55; }));
    QCOMPARE(line.harmed(), std::uint64_t(50));
    QVERIFY(line.bursting(59'999) && !line.bursting(60'000));
    QVERIFY(line.quiet(60'000));
  }
};

QTEST_GUILESS_MAIN(LineNoiseTest)
#include "tst_line_noise.moc"
