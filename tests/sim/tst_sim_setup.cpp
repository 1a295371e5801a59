// The simulated unit's setup registers at work: the motion profile shapes
// how an axis starts, accelerates and stops; the direction bits reverse the
// axes, also after a restart; homing and alignment take a few seconds.

#include <QTest>

#include "SimFixture.h"
#include "TestSupport.h"

using namespace vt;
using namespace vt::sim;
using vt::test::answer;
using vt::test::hex;
using vt::test::hexText;

namespace {

const std::vector<std::uint8_t> kPanCwFull{0x31, 0, 0xFF, 0, 0, 0, 0, 0};
const std::vector<std::uint8_t> kNoJog{0x31, 0, 0, 0, 0, 0, 0, 0};

int panOf(const std::vector<std::uint8_t>& r) { return signed16(r[1], r[2]); }

// Pan after jogging CW at full speed for ms, from the factory position 12.3.
int panAfterJog(SimUnit& unit, qint64 ms) {
  answer(unit, kPanCwFull);
  unit.setNowUs(ms * 1000);
  return panOf(answer(unit, kPanCwFull));
}

}  // namespace

class SimSetupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // Pan start speed, rate and stop speed; half a second of full-speed jog.
  void motionProfileShapesTheStart_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Top speed 600 tenths a second; the rate accelerates by 24 tenths/s² a step.
    QTest::newRow("slow rate") << 20 << 10 << 60 << 95;             // 94 -> 214 tenths/s: about 77
    QTest::newRow("factory rate") << 20 << 50 << 180 << 200;        // reaches top speed after 0.42 s: about 193
    QTest::newRow("fast rate") << 20 << 255 << 270 << 300;          // at top speed after 0.08 s: about 276
    QTest::newRow("start at top speed") << 127 << 1 << 298 << 302;  // no ramp at all: 300
  }
  void motionProfileShapesTheStart() {
    QFETCH(int, start);
    QFETCH(int, rate);
    QFETCH(int, low);
    QFETCH(int, high);
    SimUnit unit;
    QCOMPARE(text92(unit, QStringLiteral("92 %1 %2 0A 0F 12 28 08 0C")
                              .arg(start, 2, 16, QLatin1Char('0'))
                              .arg(rate, 2, 16, QLatin1Char('0'))),
             QStringLiteral("92"));
    const int moved = panAfterJog(unit, 500) - 123;
    QVERIFY2(moved >= low && moved <= high, qPrintable(QString::number(moved)));
  }

  void stopSpeedHaltsTheDriveAtOnce_data() {
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("brakes to a stop") << 1 << 140 << 160;  // 600 tenths/s at 1200/s²: 150 tenths
    QTest::newRow("halts below top speed") << 127 << 0 << 6;
  }
  void stopSpeedHaltsTheDriveAtOnce() {
    QFETCH(int, stop);
    QFETCH(int, low);
    QFETCH(int, high);
    SimUnit unit;
    text92(unit, QStringLiteral("92 14 32 0A %1 12 28 08 0C").arg(stop, 2, 16, QLatin1Char('0')));
    const int atStop = panAfterJog(unit, 1000);  // at top speed by now
    unit.setNowUs(1'000'000);
    answer(unit, kNoJog);
    unit.setNowUs(3'000'000);
    const int coasted = panOf(answer(unit, kNoJog)) - atStop;
    QVERIFY2(coasted >= low && coasted <= high, qPrintable(QString::number(coasted)));
  }

  void directionBitsReverseTheAxesAndOutliveARestart() {
    SimUnit unit;
    QCOMPARE(hexText(answer(unit, hex("95 01"))), QStringLiteral("95 01"));  // pan motor reversed
    QVERIFY(panAfterJog(unit, 500) < 123);
    const int mechanicalPan = unit.state().platform.position[Pan];
    QCOMPARE(hexText(answer(unit, hex("95 05"))), QStringLiteral("95 05"));  // and the pan resolver inverted
    QCOMPARE(panOf(answer(unit, kNoJog)), -mechanicalPan);
    // A move to a reported angle goes where the inverted resolver reads it.
    answer(unit, hex("33 E8 03 00 00"));  // 100.0 / 0.0
    QCOMPARE(unit.state().platform.destination[Pan], -1000);

    unit.restart();
    QCOMPARE(hexText(answer(unit, hex("95 80"))), QStringLiteral("95 05"));
    QCOMPARE(panOf(answer(unit, kNoJog)), -unit.state().platform.position[Pan]);
    const int before = unit.state().platform.position[Pan];
    answer(unit, kPanCwFull);
    unit.setNowUs(unit.state().platform.motion.atUs + 500'000);
    answer(unit, kPanCwFull);
    QVERIFY(unit.state().platform.position[Pan] < before);  // still reversed
  }

  void restartKeepsWhatTheUnitStores() {
    SimUnit unit(4);
    answer(unit, hex("92 01 02 03 04 05 06 07 08"));
    answer(unit, hex("96 05"));
    answer(unit, hex("63 4C"));  // camera 2 powered, no video: stored as the power-up state
    answer(unit, hex("63 0D"));  // then camera 1's video, both powered
    unit.restart();
    QCOMPARE(hexText(answer(unit, hex("63 80"))), QStringLiteral("63 0C"));  // powered up as stored
    QCOMPARE(int(unit.address()), 4);
    QCOMPARE(hexText(answer(unit, hex("92 80 00 00 00 00 00 00 00"))), QStringLiteral("92 01 02 03 04 05 06 07 08"));
    QCOMPARE(hexText(answer(unit, hex("96 80"))), QStringLiteral("96 05"));
  }

  void slowCommandsTakeAFewSeconds_data() {
    QTest::addColumn<int>("opcode");
    QTest::newRow("homing") << 0x9E;
    QTest::newRow("alignment") << 0x9D;
  }
  void slowCommandsTakeAFewSeconds() {
    QFETCH(int, opcode);
    SimUnit unit;
    const auto h = vt::test::ask(unit, {std::uint8_t(opcode)});
    QVERIFY(h);
    QVERIFY(h->delayUs >= 2'000'000 && h->delayUs <= 5'000'000);
    unit.setNowUs(h->delayUs - 100'000);
    QVERIFY(!vt::test::ask(unit, {0x85}));  // deaf while it works
    unit.setNowUs(h->delayUs + 1000);
    QVERIFY(vt::test::ask(unit, {0x85}));
  }

 private:
  // Sets the motion profile; returns the reply's opcode.
  static QString text92(SimUnit& unit, const QString& command) {
    const auto reply = answer(unit, hex(command));
    return reply.empty() ? QString() : hexText({reply.begin(), reply.begin() + 1});
  }
};

QTEST_GUILESS_MAIN(SimSetupTest)
#include "tst_sim_setup.moc"
