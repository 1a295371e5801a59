// The poll cycle, the slot hand-over, the command queue and the reply timeout,
// against the simulated unit in virtual time.

#include "FrameWatch.h"
#include "LinkRig.h"
#include "TestSupport.h"
#include "UnitRead.h"

#include <QTest>

using namespace vt;
using vt::test::LinkRig;
using vt::test::onWritten;

class LinkEngineTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void pollsEveryHundredMilliseconds() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.clock.advanceMs(1050);  // the tenth poll goes out at 1000 and is answered by 1050
    QCOMPARE(r.sent.size(), std::size_t(10));
    for (std::size_t i = 0; i < r.sent.size(); ++i) {
      QVERIFY(r.sent[i].poll);
      QCOMPARE(r.sent[i].atMs, qint64(100 * (i + 1)));
    }
    QCOMPARE(r.sent[0].dump, QStringLiteral("02 00 31 00 00 00 00 00 00 00 31 03"));
    QCOMPARE(r.receiveEvents, 10);
    QCOMPARE(r.link.answer(), LinkAnswer::Answering);
    QVERIFY(!r.link.NoReply());
  }

  void pollCarriesFlagsAndJogBytes() {
    LinkRig r;
    r.link.setUnitID(3);
    r.unit.setAddress(3);
    QVERIFY(r.open());
    r.link.setJog(JogBytes{0xFF, 0xFD, 1, 2, 3, 4});
    r.link.setSoftLimitOverride(true);
    r.link.Stop();
    r.link.FaultReset();
    r.link.setLowSpeedJog(true);
    r.link.SendPoll();
    // LRC seeded with the address 3; the stuffed address shows unstuffed, a stuffed payload byte as on the wire.
    QCOMPARE(r.sent.back().dump, QStringLiteral("02 1B 03 31 17 FF FD 01 1B 82 1B 83 04 23 03"));
    const auto& tx = r.link.TxBuf();
    QCOMPARE(tx[1], std::uint8_t(0x17));
    std::uint8_t lrc = 3;
    for (int i = 0; i < 8; ++i) lrc ^= tx[std::size_t(i)];
    QCOMPARE(tx[8], lrc);
    // Stop, fault reset and low speed are cleared after sending; the override stays.
    QCOMPARE(r.link.CtrlFlags(), std::uint8_t(0x04));
    r.link.setLowSpeedJog(false);
    r.link.SendPoll();
    QCOMPARE(r.link.TxBuf()[1], std::uint8_t(0x04));
  }

  void commandWaitsForTheNextTickAndTakesItsSlot() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.clock.advanceMs(130);
    QVERIFY(r.link.command({0x85}));
    QVERIFY(r.link.CmdPending());
    QCOMPARE(r.sent.size(), std::size_t(1));  // nothing goes out before the tick
    r.clock.advanceMs(70);
    QCOMPARE(r.sent.size(), std::size_t(2));
    QCOMPARE(r.sent[1].atMs, qint64(200));
    QVERIFY(!r.sent[1].poll);
    QCOMPARE(r.sent[1].opcode, std::uint8_t(0x85));
    QVERIFY(!r.link.CmdPending());
    r.clock.advanceMs(100);
    QVERIFY(r.sent[2].poll);
  }

  // Stop and Fault Reset take the next tick as a poll (with the fast link,
  // the moment the frame on the line is answered), ahead of a queued command
  // and between two commands of a sequence that holds the slot; the bit
  // stays set until a poll has carried it, and what was waiting goes out after.
  void stopAndFaultResetTakeTheNextTick_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("sequence");  // a sequence holds the slot; else a queued command waits
    QTest::addColumn<bool>("fast");
    QTest::newRow("stop, queued command") << kFlagStop << false << false;
    QTest::newRow("fault reset, queued command") << kFlagFaultReset << false << false;
    QTest::newRow("stop, holding sequence") << kFlagStop << true << false;
    QTest::newRow("fault reset, holding sequence") << kFlagFaultReset << true << false;
    QTest::newRow("stop, queued command, fast link") << kFlagStop << false << true;
    QTest::newRow("stop, holding sequence, fast link") << kFlagStop << true << true;
  }
  void stopAndFaultResetTakeTheNextTick() {
    QFETCH(int, flag);
    QFETCH(bool, sequence);
    QFETCH(bool, fast);
    LinkRig r;
    QVERIFY(r.open());
    r.link.setFastLink(fast);
    r.link.startPolling();
    int answered = 0;
    auto holder = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true);
      for (std::uint8_t n = 0; n < 3; ++n) {
        Payload p{0x40, n};
        co_await lease.send(std::move(p));
        answered += (co_await r.link.nextFrame()) ? 1 : 0;
      }
      lease.holdPending(false);
    };
    if (sequence) r.tasks.spawn(holder());
    QVERIFY(r.link.command({0x85}));
    QVERIFY(r.link.command({0x90}));
    // Requested as the first command goes out, so that the next frame due is the one that must wait.
    bool requested = false;
    int carried = 0;
    onWritten(r.link, [&](std::uint8_t, bool poll) {
      if (poll && BitIsSet(r.link.TxBuf()[1], flag)) ++carried;
      if (std::exchange(requested, true)) return;
      flag == kFlagStop ? r.link.Stop() : r.link.FaultReset();
    });
    // At the next tick; with the fast link right after the answer to the frame on the line.
    QVERIFY(r.clock.runUntil([&] { return r.sent.size() >= 2; }, 200));
    QVERIFY(r.sent.back().poll);
    if (fast)
      QVERIFY(r.sent.back().atMs > 100 && r.sent.back().atMs < 150);
    else
      QCOMPARE(r.sent.back().atMs, qint64(200));
    QCOMPARE(int(r.link.TxBuf()[1]), 1 << flag);
    QCOMPARE(int(r.link.CtrlFlags()), 0);
    r.clock.advanceMs(600);
    const std::vector<std::uint8_t> expected = sequence ? std::vector<std::uint8_t>{0x40, 0x31, 0x40, 0x40, 0x85, 0x90}
                                                        : std::vector<std::uint8_t>{0x85, 0x31, 0x90};
    const std::vector<std::uint8_t> sent = r.opcodes(true);
    QVERIFY(sent.size() >= expected.size());
    QCOMPARE(std::vector<std::uint8_t>(sent.begin(), sent.begin() + std::ptrdiff_t(expected.size())), expected);
    if (sequence) QCOMPARE(answered, 3);
    QCOMPARE(carried, 1);  // only the one poll carried the bit
  }

  // A one-shot command leaves the bits to the poll: a Stop requested while
  // the command is being written (by a listener of the write) still goes out.
  void aCommandWrittenLeavesTheStopToThePoll() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    onWritten(r.link, [&](std::uint8_t op, bool) {
      if (op == 0x85) r.link.Stop();
    });
    QVERIFY(r.link.command({0x85}));
    QVERIFY(r.link.command({0x90}));
    r.clock.advanceMs(300);
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x85, 0x31, 0x90}));
    QCOMPARE(r.sent[1].dump.mid(0, 14), QStringLiteral("02 00 31 1B 82"));  // the stop bit, stuffed
    QCOMPARE(int(r.link.CtrlFlags()), 0);
  }

  // The one retrying read: an answer that comes after its wait ended but
  // before the next attempt goes out still counts, and nothing is asked a
  // third time; a unit that answers nothing is told apart from one that only
  // leaves this read unanswered.
  void retryingRead_data() {
    QTest::addColumn<int>("slowMs");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("sends");
    QTest::newRow("answered in time") << 0 << false << int(ReadResult::Read) << 1;
    QTest::newRow("answered just after the reply timeout") << 245 << false << int(ReadResult::Read) << 2;
    QTest::newRow("never answered, polls answered") << 0 << true << int(ReadResult::Missing) << 3;
  }
  void retryingRead() {
    QFETCH(int, slowMs);
    QFETCH(bool, silent);
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.unit.faults().slowMs = slowMs;
    if (silent) r.unit.dropReplies(0x85, 3);
    ReadOutcome outcome;
    bool done = false;
    auto sequence = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true);
      UnitRead read{Payload{0x85}, replyNaming(0x85, {}, 5)};
      co_await readFromUnit(lease, std::move(read), outcome);
      done = true;
    };
    r.tasks.spawn(sequence());
    QVERIFY(r.clock.runUntil([&] { return done; }, 3000));
    QTEST(int(outcome.result), "result");
    const std::vector<std::uint8_t> sent = r.opcodes(true);
    QTEST(int(std::count(sent.begin(), sent.end(), 0x85)), "sends");
    if (outcome.result == ReadResult::Read) QCOMPARE(outcome.reply.size(), std::size_t(5));
    // While the slot was held, a poll went out only between attempts.
    QCOMPARE(int(std::count(sent.begin(), sent.end(), 0x31)), silent ? 2 : slowMs ? 1 : 0);
  }

  void commandsFromDifferentHandlersQueueInOrder() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    QVERIFY(r.link.command({0x81, 0x80}));
    QVERIFY(r.link.command({0x81, 0x81}));
    QVERIFY(r.link.command({0x9F, 0x80}, 0));
    r.clock.advanceMs(400);
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x81, 0x81, 0x9F, 0x31}));
    QVERIFY(r.sent[0].dump.startsWith(QStringLiteral("02 00 81 80")));
    QVERIFY(r.sent[1].dump.startsWith(QStringLiteral("02 00 81 81")));
    QCOMPARE(r.sent[2].dump, QStringLiteral("02 00 9F 80 1F 03"));
  }

  void oneShotAddressAppliesToOneFrameOnly() {
    LinkRig r;
    r.link.setUnitID(5);
    r.unit.setAddress(5);
    QVERIFY(r.open());
    r.link.startPolling();
    QVERIFY(r.link.command({0x9F, 0x80}, 0));
    r.clock.advanceMs(200);
    QCOMPARE(r.sent[0].dump, QStringLiteral("02 00 9F 80 1F 03"));
    QVERIFY(r.sent[1].poll);
    QVERIFY(r.sent[1].dump.startsWith(QStringLiteral("02 05 31")));
  }

  void aSequenceOwnsTheSlotUntilItIsDone() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    std::vector<std::uint8_t> seen;
    int sentOk = 0, answered = 0;
    auto sequence = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true);
      for (std::uint8_t n = 0; n < 3; ++n) {
        Payload p{0x40, n};
        sentOk += (co_await lease.send(std::move(p))) ? 1 : 0;
        answered += (co_await r.link.nextFrame()) ? 1 : 0;
        seen.push_back(r.link.LastOpcode());
      }
      lease.holdPending(false);
    };
    r.tasks.spawn(sequence());
    QVERIFY(r.link.command({0x85}));  // issued meanwhile: goes out after the sequence
    r.clock.advanceMs(500);
    QCOMPARE(sentOk, 3);
    QCOMPARE(answered, 3);
    QCOMPARE(seen, (std::vector<std::uint8_t>{0x40, 0x40, 0x40}));
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x40, 0x40, 0x40, 0x85, 0x31}));
    QCOMPARE(r.tasks.running(), std::size_t(0));
  }

  void waitingSequenceWithoutPendingLetsPollsThrough() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.unit.faults().slowMs = 150;  // the answer comes after the next tick
    auto sequence = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      Payload p{0x56, 0};
      co_await lease.send(std::move(p));
      co_await r.link.nextFrame();
    };
    r.tasks.spawn(sequence());
    r.link.command({0x85});
    r.clock.advanceMs(250);
    // 56 at 100, a poll at 200 while the sequence waits; the queued 85 waits for the sequence.
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x56, 0x31}));
  }

  void silentUnitIsDetectedByTheReplyTimeout() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.clock.advanceMs(350);
    QCOMPARE(r.link.answer(), LinkAnswer::Answering);
    r.unit.faults().silent = true;
    int timeouts = 0;
    qint64 firstTimeout = -1;
    QObject::connect(&r.link, &LinkEngine::replyTimedOut, [&] {
      if (timeouts++ == 0) firstTimeout = r.clock.nowMs();
    });
    r.clock.advanceMs(1000);
    // First unanswered frame at 400: the broken cable shows at 650, then every 300 ms.
    QCOMPARE(firstTimeout, qint64(650));
    QCOMPARE(timeouts, 3);
    QCOMPARE(r.link.answer(), LinkAnswer::NotAnswering);
    QCOMPARE(r.link.health(), LinkHealth::NotAnswering);
    QVERIFY(r.link.NoReply());
    QVERIFY(r.link.polling());
    r.unit.faults().silent = false;
    r.clock.advanceMs(100);
    QCOMPARE(r.link.answer(), LinkAnswer::Answering);
    QVERIFY(!r.link.NoReply());
  }

  void waitForAFrameEndsWithTheReplyTimeout() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    r.unit.faults().silent = true;
    bool ended = false, answered = true;
    qint64 endedAt = 0;
    auto sequence = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true);
      Payload p{0x9E};
      co_await lease.send(std::move(p));
      answered = (co_await r.link.nextFrame()).has_value();
      ended = true;
      endedAt = r.clock.nowMs();
    };
    r.tasks.spawn(sequence());
    r.clock.advanceMs(1000);
    QVERIFY(ended);
    QVERIFY(!answered);
    QCOMPARE(endedAt, qint64(350));
  }

  void badLrcMarksTheLinkSilent() {
    LinkRig r;
    QVERIFY(r.open());
    r.unit.faults().corruptLrc = true;
    r.link.SendPoll();
    r.clock.advanceMs(99);
    QCOMPARE(r.receiveEvents, 1);
    QVERIFY(r.link.NoReply());
    QCOMPARE(r.link.answer(), LinkAnswer::NotAnswering);
  }

  // Each frame is told once, whole: the poll as written, and its answer as
  // received (after its handler ran), with the outcome the line gave it.
  void everyFrameIsToldOnce_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("address");
    QTest::newRow("good") << 0 << int(FrameOutcome::Good) << 4;
    QTest::newRow("bad LRC") << 1 << int(FrameOutcome::BadLrc) << 4;
    QTest::newRow("another unit") << 2 << int(FrameOutcome::WrongAddress) << 5;
    QTest::newRow("after the reply timeout") << 3 << int(FrameOutcome::Late) << 4;
  }
  void everyFrameIsToldOnce() {
    QFETCH(int, fault);
    QFETCH(int, outcome);
    QFETCH(int, address);
    LinkRig r;
    r.link.setUnitID(4);
    r.unit.setAddress(4);
    r.unit.faults().corruptLrc = fault == 1;
    r.unit.faults().wrongAddress = fault == 2;
    r.unit.faults().slowMs = fault == 3 ? 300 : 0;
    QVERIFY(r.open());
    std::vector<FrameEvent> events;
    bool handled = false;
    QObject::connect(&r.link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      events.push_back(e);
      if (!e.tx) QCOMPARE(handled, lrcHeld(e.outcome));  // a dispatched reply is told after its handler
    });
    r.link.dispatch().add(0x31, [&](const RxBuffer&, int) { handled = true; });
    r.link.setSoftLimitOverride(true);
    r.link.SendPoll();
    r.clock.advanceMs(400);
    QCOMPARE(events.size(), std::size_t(2));
    const FrameEvent& tx = events[0];
    QVERIFY(tx.tx && tx.poll);
    QCOMPARE(tx.outcome, FrameOutcome::Sent);
    QCOMPARE(tx.address, 4);
    QCOMPARE(tx.opcode, 0x31);
    QCOMPARE(tx.payload, (std::vector<std::uint8_t>{0x31, 0x04, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(tx.wire, QByteArray::fromHex("020431040000000000003103"));
    QCOMPARE(tx.dump(), QStringLiteral("02 04 31 04 00 00 00 00 00 00 31 03"));
    const FrameEvent& rx = events[1];
    QVERIFY(!rx.tx && rx.poll);
    QCOMPARE(int(rx.outcome), outcome);
    QCOMPARE(rx.address, address);
    QCOMPARE(rx.opcode, 0x31);
    QVERIFY(rx.payload.size() > 8);
    QVERIFY(rx.wire.startsWith(char(ACK)) && rx.wire.endsWith(char(ETX)));
    QVERIFY(rx.dump().startsWith(QStringLiteral("06 0%1 31 ").arg(address)));
    QCOMPARE(rx.latencyUs, rx.timeUs - tx.timeUs);
    QVERIFY(rx.latencyUs > (fault == 3 ? 300'000 : 0));
  }

  // nextFrame() hands the sequence the frame it waited for, or none.
  void aWaitForAFrameReturnsThatFrame() {
    LinkRig r;
    QVERIFY(r.open());
    std::vector<FrameEvent> received;
    QObject::connect(&r.link, &LinkEngine::frameEvent, [&](const FrameEvent& e) {
      if (!e.tx) received.push_back(e);
    });
    std::vector<std::optional<FrameEvent>> got;
    auto sequence = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      Payload p{0x9F, 0x80};
      co_await lease.send(std::move(p));
      got.push_back(co_await r.link.nextFrame());
      r.unit.faults().silent = true;
      got.push_back(co_await r.link.nextFrame());
    };
    r.link.startPolling();
    r.tasks.spawn(sequence());
    r.clock.advanceMs(1000);
    QCOMPARE(got.size(), std::size_t(2));
    QVERIFY(got[0].has_value());
    QCOMPARE(got[0]->opcode, 0x9F);
    QCOMPARE(got[0]->payload, received.front().payload);
    QCOMPARE(got[0]->timeUs, received.front().timeUs);
    QVERIFY(!got[1].has_value());
  }

  void repliesFromAnotherAddressAreRefusedButShown() {
    LinkRig r;
    QVERIFY(r.open());
    r.unit.faults().wrongAddress = true;
    r.link.SendPoll();
    r.clock.advanceMs(99);
    QVERIFY(r.link.NoReply());
    QCOMPARE(r.link.replyAddress(), 1);
  }

  void noiseBetweenFramesIsSkipped() {
    LinkRig r;
    QVERIFY(r.open());
    r.unit.faults().noise = true;
    r.link.startPolling();
    r.clock.advanceMs(1000);
    QCOMPARE(r.link.answer(), LinkAnswer::Answering);
    QVERIFY(!r.link.NoReply());
    QCOMPARE(r.link.LastOpcode(), std::uint8_t(0x31));
  }

  void lostPortStopsEverythingAndCanBeReopened() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    int sent = -1;
    r.clock.advanceMs(150);
    r.tasks.spawn(r.sendOne({0x85}, sent));
    r.port.ClosePort();
    emit r.port.PortLost(QStringLiteral("device gone"));
    QCOMPARE(sent, 0);
    QVERIFY(!r.link.polling());
    const auto before = r.sent.size();
    r.clock.advanceMs(1000);
    QCOMPARE(r.sent.size(), before);
    QCOMPARE(r.link.answer(), LinkAnswer::NotAnswering);
    QCOMPARE(r.link.health(), LinkHealth::Lost);
    QVERIFY(r.open());
    r.link.startPolling();
    r.clock.advanceMs(150);
    QCOMPARE(r.link.answer(), LinkAnswer::Answering);
  }

  void closingThePortWhileACommandIsWrittenIsSafe() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    QVERIFY(r.link.command({0x85}));
    QVERIFY(r.link.command({0x90}));
    onWritten(r.link, [&](std::uint8_t op, bool) {
      if (op == 0x85) r.link.closePort();
    });
    r.clock.advanceMs(500);
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x85}));
    QCOMPARE(r.link.queuedOwners(), std::size_t(0));
    QVERIFY(!r.link.portIsOpen());
  }

  void aWaitBegunByAReplyHandlerWaitsForTheNextFrame() {
    LinkRig r;
    QVERIFY(r.open());
    int started = 0, ended = 0;
    auto waiter = [&]() -> Task {
      ++started;
      co_await r.link.nextFrame();
      ++ended;
    };
    bool spawned = false;
    r.link.dispatch().add(0x31, [&](const RxBuffer&, int) {
      if (!spawned) {
        spawned = true;
        r.tasks.spawn(waiter());
      }
    });
    r.link.SendPoll();
    r.clock.advanceMs(99);
    QCOMPARE(started, 1);
    QCOMPARE(ended, 0);  // not ended by the reply that started it
    r.link.SendPoll();
    r.clock.advanceMs(99);
    QCOMPARE(ended, 1);
  }

  // Tearing down a sequence that holds the slot hands it to nobody during the
  // teardown: the sequence queued behind it (in another scope) gets it once
  // the teardown is over, and sends at the next tick.
  void cancellingHandsTheSlotOnOnlyAfterTheTeardown() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    TaskScope other;
    int queuedSent = -1;
    auto holder = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true);
      Payload p{0x40, 0};
      co_await lease.send(std::move(p));
      co_await r.link.nextFrame();
      co_await r.link.nextFrame();
    };
    other.spawn(holder());
    r.tasks.spawn(r.sendOne({0x85}, queuedSent));
    r.clock.advanceMs(150);
    other.cancelAll();
    QVERIFY(!r.link.CmdPending());  // the queued sequence has not been handed the slot
    r.clock.advanceMs(100);
    QCOMPARE(queuedSent, 1);
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x40, 0x85}));
    QCOMPARE(r.tasks.running(), std::size_t(0));
    QCOMPARE(r.link.queuedOwners(), std::size_t(0));
  }

  // Whatever reacts to a sequence's frame may end the sequence; the engine
  // then resumes nothing.
  void cancellingASequenceFromItsOwnWriteIsSafe() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    int sent = -1;
    r.tasks.spawn(r.sendOne({0x85}, sent));
    onWritten(r.link, [&](std::uint8_t op, bool) {
      if (op == 0x85) r.tasks.cancelAll();
    });
    r.clock.advanceMs(250);
    QCOMPARE(sent, -1);
    QCOMPARE(r.link.queuedOwners(), std::size_t(0));
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x85, 0x31}));
  }

  // Exit's rule: once only polls may go out, queued commands are dropped, new
  // ones and waiting sequences are refused, and the next tick polls.
  void pollsOnlyRefusesEveryCommand() {
    LinkRig r;
    QVERIFY(r.open());
    r.link.startPolling();
    int sent = -1;
    r.tasks.spawn(r.sendOne({0x90}, sent));
    QVERIFY(r.link.command({0x85}));
    r.link.pollsOnly();
    QCOMPARE(sent, 0);
    QVERIFY(!r.link.command({0x96, 0x80}));
    int late = -1;
    r.tasks.spawn(r.sendOne({0x97, 0x80}, late));  // begun meanwhile: never granted the slot
    QVERIFY(!r.link.CmdPending());
    r.clock.advanceMs(200);
    QCOMPARE(r.opcodes(true), (std::vector<std::uint8_t>{0x31, 0x31}));
    QCOMPARE(late, -1);
    // Closing the port ends it: nothing is left waiting.
    r.link.closePort();
    QCOMPARE(late, 0);
    QCOMPARE(r.tasks.running(), std::size_t(0));
    QCOMPARE(r.link.queuedOwners(), std::size_t(0));
  }

  // A sequence queued while a link was up belongs to that link: when the port
  // is closed and opened again before its turn (a scan that opens the port
  // for itself, say), its send is refused instead of waiting on a poll timer
  // nobody starts. One queued on the new link sends as usual.
  void aSequenceOfALinkGoneIsRefusedOnTheNextOne() {
    LinkRig r;
    QVERIFY(r.open());
    int first = -1, second = -1, stale = -1, fresh = -1;
    r.tasks.spawn(r.sendOne({0x90}, first));  // holds the slot, waiting for its tick
    r.tasks.spawn(r.sendOne({0x85}, second));  // queued behind it: gets the slot as the link goes
    r.tasks.spawn(r.sendOne({0x86}, stale));   // gets it later, once the port is open again
    r.link.closePort();
    QCOMPARE(first, 0);
    QCOMPARE(second, 0);
    QVERIFY(r.open());
    r.tasks.spawn(r.sendOne({0x96, 0x80}, fresh));
    r.clock.advanceMs(50);
    QCOMPARE(stale, 0);
    r.link.startPolling();
    r.clock.advanceMs(250);
    QCOMPARE(fresh, 1);
    QCOMPARE(r.tasks.running(), std::size_t(0));
    QCOMPARE(r.opcodes(), (std::vector<std::uint8_t>{0x96}));
  }

  void commandsAreRefusedOnAClosedPortOrWhenTooLong() {
    LinkRig r;
    QVERIFY(!r.link.command({0x85}));
    QVERIFY(r.open());
    QVERIFY(!r.link.command(Payload(1001, 0x41)));
    QVERIFY(!r.link.command(Payload{}));
    QVERIFY(r.link.command(Payload(1000, 0x41)));
  }
};

QTEST_GUILESS_MAIN(LinkEngineTest)
#include "tst_link_engine.moc"
