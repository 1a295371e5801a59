// The setup commands against the simulated unit in virtual time: the frames
// they write, the address changes, and the slow homing and alignment
// sequences with their reply timeouts.

#include "SetupRig.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;
using vt::test::SetupRig;

namespace {

struct Online : SetupRig {
  Online() {
    QVERIFY(open());
    link.startPolling();
    clock.advanceMs(250);
  }
  // The payloads of the one-shot commands with this opcode, without address, LRC and ETX.
  QStringList payloads(std::uint8_t opcode) {
    clock.advanceMs(300);
    QStringList out;
    for (const auto& f : sent)
      if (!f.poll && f.opcode == opcode) out << f.dump.mid(6, f.dump.size() - 12);
    return out;
  }
  // The frames written from now on (polls as "poll ADDRESS").
  QStringList framesFrom(std::size_t first) const {
    QStringList out;
    for (std::size_t i = first; i < sent.size(); ++i)
      out << (sent[i].poll ? QStringLiteral("poll %1").arg(sent[i].dump.mid(3, 2)) : sent[i].dump);
    return out;
  }
};

}  // namespace

class SetupLinkTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void setButtonsSendWhatTheBarsHold_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("profile as read") << "02 00 92 14 32 0A 0F 12 28 08 0C 8F 03";
    QTest::newRow("pan step rates 300/30000") << "02 00 A1 00 2C 01 30 75 C9 03";
    QTest::newRow("encoder setup, 03 stuffed") << "02 00 A3 05 D0 07 E8 1B 03 00 00 01 00 FE 7F 1A 03";
    QTest::newRow("directions") << "02 00 95 09 9C 03";
    QTest::newRow("comm timeout") << "02 00 96 00 96 03";
  }
  void setButtonsSendWhatTheBarsHold() {
    QFETCH(QString, frame);
    Online r;
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag.startsWith(QLatin1String("profile"))) {
      r.profile.get();
      r.clock.advanceMs(200);
      r.profile.set();
    } else if (tag.startsWith(QLatin1String("pan step"))) {
      r.factory.setBar(FactorySettings::PanMax, 30000);
      r.factory.setBar(FactorySettings::PanMin, 300);
      r.factory.setStepRates(0);
    } else if (tag.startsWith(QLatin1String("encoder"))) {
      r.factory.setFlag(FactorySettings::PanEncoder, true);
      r.factory.setFlag(FactorySettings::ContRotation, true);
      r.factory.setBar(FactorySettings::PanUp, 2000);
      r.factory.setBar(FactorySettings::PanDown, 1000);
      r.factory.setBar(FactorySettings::PanRollover, 0);
      r.factory.setBar(FactorySettings::TiltUp, 1);
      r.factory.setBar(FactorySettings::TiltDown, 32766);
      r.factory.setEncoderSetup();
    } else if (tag == QLatin1String("directions")) {
      r.factory.setDirection(0, true);
      r.factory.setDirection(3, true);
      r.factory.setDirections();
    } else {
      r.housekeeping.setCommTimeout(0);
      r.housekeeping.sendCommTimeout();
    }
    r.clock.advanceMs(200);
    QCOMPARE(r.commandDumps().back(), frame);
  }

  // A reply the bar cannot take is shown marked, and Set sends nothing until the operator moves the bar.
  void aValueTheBarCannotTakeHoldsItsSetUntilTheBarIsMoved() {
    Online r;
    r.reply(QStringLiteral("9F 64"));  // ID 100
    QCOMPARE(r.identity.newId().value, 99);
    QCOMPARE(r.identity.newId().label, QStringLiteral("100 !"));
    r.identity.setIdAddressed();
    r.identity.setIdBroadcast();
    QCOMPARE(r.payloads(0x9F), QStringList());
    r.identity.setNewId(42);
    QCOMPARE(r.identity.newId().label, QStringLiteral("42"));
    r.identity.setIdAddressed();
    QCOMPARE(r.payloads(0x9F), QStringList{"9F 2A"});

    r.reply(QStringLiteral("A1 32 00 64 00"));  // pan rates 50 and 100, both below their bars
    r.factory.setStepRates(0);
    r.factory.setBar(FactorySettings::PanMax, 1000);
    r.factory.setStepRates(0);  // the minimum still holds what it cannot take
    QCOMPARE(r.payloads(0xA1), QStringList());
    r.factory.setBar(FactorySettings::PanMin, 200);
    r.factory.setStepRates(0);
    QCOMPARE(r.payloads(0xA1), QStringList{"A1 00 C8 00 E8 1B 03"});

    r.reply(QStringLiteral("A3 00 00 00 D0 07 10 0E DC 05 DC 05"));  // pan UP 0
    r.factory.setEncoderSetup();
    QCOMPARE(r.payloads(0xA3), QStringList());
    r.factory.setBar(FactorySettings::PanUp, 1);
    r.factory.setEncoderSetup();
    QCOMPARE(r.payloads(0xA3), QStringList{"A3 00 01 00 D0 07 10 0E DC 05 DC 05"});
  }

  // An inverted pair from the unit is shown as it came and never sent back;
  // the operator's moves keep the pair in order both ways.
  void stepRatesStayInOrderBothWays() {
    Online r;
    r.reply(QStringLiteral("A2 B0 0A F4 01"));  // tilt minimum 2736 above its maximum 500
    QCOMPARE(r.factory.bar(FactorySettings::TiltMin).label, QStringLiteral("2736 !"));
    QCOMPARE(r.factory.bar(FactorySettings::TiltMax).label, QStringLiteral("500"));
    r.factory.setStepRates(1);
    QCOMPARE(r.payloads(0xA2), QStringList());
    r.factory.setBar(FactorySettings::TiltMax, 300);  // stops just above the minimum
    QCOMPARE(r.factory.bar(FactorySettings::TiltMax).value, 2737);
    QCOMPARE(r.factory.bar(FactorySettings::TiltMin).label, QStringLiteral("2736"));
    r.factory.setStepRates(1);
    QCOMPARE(r.payloads(0xA2), QStringList{"A2 00 B0 0A B1 0A"});

    r.factory.setBar(FactorySettings::PanMax, 500);
    r.factory.setBar(FactorySettings::PanMin, 500);  // the minimum stops one below
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).value, 499);
    r.factory.setBar(FactorySettings::PanMax, 300);  // the maximum stops one above
    QCOMPARE(r.factory.bar(FactorySettings::PanMax).value, 500);
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).value, 499);
    r.factory.setBar(FactorySettings::PanMin, 30000);
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).value, 499);
    r.reply(QStringLiteral("A1 30 75 30 75"));         // both 30000
    r.factory.setBar(FactorySettings::PanMax, 20000);  // a maximum at its end pushes the minimum down
    QCOMPARE(r.factory.bar(FactorySettings::PanMax).value, 30000);
    QCOMPARE(r.factory.bar(FactorySettings::PanMin).value, 29999);
    r.factory.setStepRates(0);
    QCOMPARE(r.payloads(0xA1), QStringList{"A1 00 2F 75 30 75"});
  }

  void profileSetAfterAReadSendsStartSpeedWithoutItsHighBit() {
    Online r;
    r.unit.state().setup.motionProfile = {0x85, 50, 10, 15, 0xFF, 40, 8, 12};
    r.profile.get();
    r.clock.advanceMs(200);
    r.profile.set();
    r.clock.advanceMs(200);
    QCOMPARE(r.commandDumps(), (QStringList{QStringLiteral("02 00 92 80 00 00 00 00 00 00 00 12 03"),
                                            QStringLiteral("02 00 92 05 32 0A 0F 7F 28 08 0C F3 03")}));
  }

  void broadcastGetIdGoesToZeroAndTheNextPollToUnitId() {
    Online r;
    r.unit.setAddress(5);
    r.identity.selectUnit(5);
    r.clock.advanceMs(100);
    const std::size_t from = r.sent.size();
    r.identity.getId();
    r.clock.advanceMs(200);
    QCOMPARE(r.framesFrom(from), (QStringList{QStringLiteral("02 00 9F 80 1F 03"), QStringLiteral("poll 05")}));
    QCOMPARE(r.identity.newId().value, 5);  // the unit told its ID
    QCOMPARE(r.link.replyAddress(), 5);
  }

  void newIdTakesEffectAtOnceAndTheStationFollowsTheSelector() {
    Online r;
    r.link.setUnitID(3);
    r.unit.setAddress(3);
    r.identity.setNewId(7);
    r.identity.setIdAddressed();
    r.clock.advanceMs(100);
    QCOMPARE(r.commandDumps().back(), QStringLiteral("02 1B 03 9F 07 9B 03"));
    QCOMPARE(int(r.link.UnitID()), 3);  // a set never moves the station
    QCOMPARE(int(r.unit.address()), 7);
    // The old address is silent now.
    r.clock.advanceMs(400);
    QVERIFY(r.link.NoReply());
    // Following the unit with the selector: every frame goes to 7 and is answered.
    QSignalSpy moved(&r.identity, &UnitIdentity::currentIdChanged);
    r.identity.selectUnit(7);
    QCOMPARE(moved.count(), 1);
    r.clock.advanceMs(300);
    QVERIFY(!r.link.NoReply());
    QCOMPARE(r.sent.back().dump.mid(3, 2), QStringLiteral("07"));
    QCOMPARE(r.link.replyAddress(), 7);
  }

  void broadcastSetIdReachesAUnitWhateverItsAddress() {
    Online r;
    r.unit.setAddress(42);
    r.identity.setNewId(9);
    r.identity.setIdBroadcast();
    r.clock.advanceMs(200);
    QCOMPARE(r.commandDumps().back(), QStringLiteral("02 00 9F 09 96 03"));
    QCOMPARE(int(r.unit.address()), 9);
    QCOMPARE(r.identity.newId().label, QStringLiteral("9"));
  }

  void homingAnswersWithTheIndexReadingsAndRestoresTheReplyTimeout() {
    Online r;
    r.unit.state().setup.indexReading = {-7, 1234};
    const std::size_t from = r.sent.size();
    r.tasks.spawn(r.readings.run(kHomingCycle));
    QVERIFY(r.readings.running());
    r.clock.advanceMs(100);
    QCOMPARE(r.link.replyTimeout(), 20000);
    // The unit works for a few seconds; no poll goes out meanwhile, and a
    // command issued meanwhile waits for the end.
    QVERIFY(r.link.command({0x85}));
    QVERIFY(r.clock.runUntil([&] { return !r.readings.running(); }, 10000));
    QCOMPARE(r.readings.reading(0), -7);
    QCOMPARE(r.readings.reading(1), 1234);
    QCOMPARE(r.link.replyTimeout(), 250);
    QVERIFY(!r.link.NoReply());
    r.clock.advanceMs(250);
    const QStringList frames = r.framesFrom(from);
    QCOMPARE(frames.value(0), QStringLiteral("02 00 9E 9E 03"));
    QCOMPARE(frames.value(1).left(8), QStringLiteral("02 00 85"));
    QCOMPARE(frames.value(2), QStringLiteral("poll 00"));
  }

  // The answer to the poll before the command comes after it: the wait goes
  // on for the command's own answer, within the bound counted from the command.
  void homingWaitsForItsOwnAnswer() {
    Online r;
    r.unit.state().setup.indexReading = {-7, 1234};
    r.unit.faults().slowMs = 150;
    const std::size_t polls = r.sent.size();
    QVERIFY(r.clock.runUntil([&] { return r.sent.size() > polls; }, 200));
    r.tasks.spawn(r.readings.run(kHomingCycle));
    int strays = 0;
    QObject::connect(&r.link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      if (!e.tx && e.opcode == 0x31 && r.readings.running()) ++strays;
    });
    QVERIFY(r.clock.runUntil([&] { return !r.readings.running(); }, 20000));
    QCOMPARE(strays, 1);
    QCOMPARE(r.readings.reading(0), -7);
    QCOMPARE(r.readings.reading(1), 1234);
    QCOMPARE(r.link.replyTimeout(), 250);
  }

  void slowCommandWithASilentUnitEndsWithTheReplyTimeout_data() {
    QTest::addColumn<int>("command");  // 0 homing, 1 alignment
    QTest::addColumn<int>("after");
    QTest::newRow("homing") << 0 << 250;
    QTest::newRow("alignment") << 1 << 1000;
  }
  void slowCommandWithASilentUnitEndsWithTheReplyTimeout() {
    QFETCH(int, command);
    QFETCH(int, after);
    Online r;
    r.unit.faults().silent = true;
    r.tasks.spawn(r.readings.run(command == 0 ? kHomingCycle : kEncoderAlign));
    r.clock.advanceMs(100);  // written at the tick
    const qint64 written = r.sent.back().atMs;
    const std::size_t count = r.sent.size();
    r.clock.advanceMs(19900);
    QVERIFY(r.readings.running());
    QCOMPARE(r.sent.size(), count);  // the poll stays suspended while the unit works
    r.clock.advanceMs(200);
    QVERIFY(!r.readings.running());
    QVERIFY(r.link.NoReply());
    QCOMPARE(r.link.replyTimeout(), after);
    QCOMPARE(r.readings.reading(0), 0);  // nothing came: the readings keep what they showed
    QCOMPARE(r.tasks.running(), std::size_t(0));
    // The poll goes on; a silent unit is now reported after the timeout left behind.
    r.clock.advanceMs(100);
    QVERIFY(r.sent.back().poll);
    QVERIFY(r.sent.back().atMs >= written + 20000);
  }

  void alignmentLeavesASlowerSilenceReport() {
    Online r;
    r.tasks.spawn(r.readings.run(kEncoderAlign));
    QVERIFY(r.clock.runUntil([&] { return !r.readings.running(); }, 10000));
    QCOMPARE(r.readings.reading(0), 312);
    QCOMPARE(r.link.replyTimeout(), 1000);
    r.unit.faults().silent = true;
    QSignalSpy silent(&r.link, &LinkEngine::replyTimedOut);
    r.clock.advanceMs(100);
    const qint64 lastPoll = r.sent.back().atMs;
    QVERIFY(r.clock.runUntil([&] { return silent.count() > 0; }, 2000));
    QCOMPARE(r.clock.nowMs() - lastPoll, qint64(1000));
  }

  void closingThePortMidWaitRestoresTheReplyTimeout() {
    Online r;
    r.unit.faults().silent = true;
    r.tasks.spawn(r.readings.run(kHomingCycle));
    r.clock.advanceMs(1000);
    QCOMPARE(r.link.replyTimeout(), 20000);
    r.link.closePort();
    QVERIFY(!r.readings.running());
    QCOMPARE(r.link.replyTimeout(), 250);
    QCOMPARE(r.tasks.running(), std::size_t(0));
  }

  void cancelledSequenceRestoresTheReplyTimeout() {
    Online r;
    r.tasks.spawn(r.readings.run(kHomingCycle));
    r.clock.advanceMs(150);
    QCOMPARE(r.link.replyTimeout(), 20000);
    r.tasks.cancelAll();
    QVERIFY(!r.readings.running());
    QCOMPARE(r.link.replyTimeout(), 250);
    QVERIFY(!r.link.CmdPending());
  }

  void abandonedWaitEndsAtOnceAsSilence() {
    Online r;
    r.unit.faults().silent = true;
    r.readings.abandon();  // nothing running: nothing changes
    QCOMPARE(r.link.replyTimeout(), 250);
    r.tasks.spawn(r.readings.run(kHomingCycle));
    r.clock.advanceMs(1000);
    r.readings.abandon();
    r.clock.advanceMs(1);
    QVERIFY(!r.readings.running());
    QVERIFY(r.link.NoReply());
    QCOMPARE(r.link.replyTimeout(), 250);
  }

  void secondClickWhileRunningDoesNothing() {
    Online r;
    r.tasks.spawn(r.readings.run(kHomingCycle));
    r.tasks.spawn(r.readings.run(kEncoderAlign));
    QCOMPARE(r.tasks.running(), std::size_t(1));
    QVERIFY(r.clock.runUntil([&] { return !r.readings.running(); }, 10000));
    QCOMPARE(r.unit.framesHeard(0x9D), 0);
    QCOMPARE(r.unit.framesHeard(0x9E), 1);
  }
};

QTEST_GUILESS_MAIN(SetupLinkTest)
#include "tst_setup_link.moc"
