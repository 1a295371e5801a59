// The poll request: what each poll carries, and which of its bits a poll
// clears once it has carried them.

#include "PollRequest.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;

class PollRequestTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void payloadCarriesFlagsAndJogBytes() {
    PollRequest r;
    QCOMPARE(r.payload(), (std::vector<std::uint8_t>{0x31, 0, 0, 0, 0, 0, 0, 0}));
    r.setJog(JogBytes{0xFF, 0xFD, 1, 2, 3, 4});
    r.setSoftLimitOverride(true);
    r.setLowSpeed(true);
    r.stop();
    r.faultReset();
    QCOMPARE(r.payload(), (std::vector<std::uint8_t>{0x31, 0x17, 0xFF, 0xFD, 1, 2, 3, 4}));
    QCOMPARE(r.flags(), std::uint8_t(0x07));  // low speed follows its setting, never stored as a flag
  }

  // Only the poll that carried a stop or a fault reset clears it; one asked
  // for after that poll was built waits for the next. The override and the
  // low speed ride on every poll until turned off.
  void onlyThePollThatCarriedABitClearsIt_data() {
    QTest::addColumn<bool>("stopBefore");
    QTest::addColumn<bool>("resetBefore");
    QTest::addColumn<bool>("stopAfter");
    QTest::addColumn<bool>("resetAfter");
    QTest::newRow("both carried") << true << true << false << false;
    QTest::newRow("stop carried, reset asked meanwhile") << true << false << false << true;
    QTest::newRow("reset carried, stop asked meanwhile") << false << true << true << false;
    QTest::newRow("nothing carried") << false << false << true << true;
  }
  void onlyThePollThatCarriedABitClearsIt() {
    QFETCH(bool, stopBefore);
    QFETCH(bool, resetBefore);
    QFETCH(bool, stopAfter);
    QFETCH(bool, resetAfter);
    PollRequest r;
    r.setSoftLimitOverride(true);
    r.setLowSpeed(true);
    if (stopBefore) r.stop();
    if (resetBefore) r.faultReset();
    const std::uint8_t sent = r.payload()[1];
    if (stopAfter) r.stop();
    if (resetAfter) r.faultReset();
    r.carried(sent);
    QCOMPARE(r.stopPending(), stopAfter);
    QCOMPARE(r.faultResetPending(), resetAfter);
    QVERIFY(r.softLimitOverride());
    QCOMPARE(r.payload()[1] & 0x14, 0x14);
    r.setSoftLimitOverride(false);
    r.setLowSpeed(false);
    QCOMPARE(r.payload()[1] & 0x14, 0);
  }
};

QTEST_GUILESS_MAIN(PollRequestTest)
#include "tst_poll_request.moc"
