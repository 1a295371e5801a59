// The fast link against the simulated unit in virtual time: off by default,
// commands then go out only at the poll ticks; on, a due command follows the
// unit's answer at once, a tick never talks over a frame still waiting for
// its answer, and the poll keeps its rhythm when nothing else is due.

#include "FrameWatch.h"
#include "LinkRig.h"
#include "SimStation.h"
#include "StationConfig.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::LinkRig;
using vt::test::onReceived;
using vt::test::onWritten;

namespace {

// The frames one start-up writes, with their times.
struct StartUp {
  std::vector<std::pair<qint64, std::uint8_t>> commands;  // one-shot commands: time, opcode
  qint64 tookMs = -1;
};

StartUp startUp(bool fast) {
  vt::test::SimStation s;
  StartUp out;
  s.station->load();
  if (fast) s.station->chooseFastLink(true);
  onWritten(s.station->link(), [&](std::uint8_t op, bool poll) {
    if (!poll) out.commands.emplace_back(s.clock.nowMs(), op);
  });
  s.station->session().start();
  if (s.clock.runUntil([&] { return s.station->tabsEnabled(); }, 60000)) out.tookMs = s.clock.nowMs();
  return out;
}

}  // namespace

class FastLinkTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void offByDefaultAndStoredWhenChosen() {
    vt::test::SimStation s;
    s.station->load();
    QVERIFY(!s.station->fastLink());
    QVERIFY(!s.station->link().fastLink());
    s.station->chooseFastLink(true);
    QVERIFY(s.station->link().fastLink());
    StationConfig again(s.dir.path());
    again.load();
    QVERIFY(again.fastLink());
    // The command line turns it on whatever the file says.
    s.station->chooseFastLink(false);
    StationOptions o;
    o.simulate = true;
    o.settingsDir = s.dir.path();
    o.clock = &s.clock;
    o.fastLink = true;
    Station forced(o);
    forced.load();
    QVERIFY(forced.fastLink());
  }

  void queuedCommandsGoOut_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("ticks") << false;
    QTest::newRow("fast") << true;
  }
  void queuedCommandsGoOut() {
    QFETCH(bool, fast);
    LinkRig r;
    r.link.setFastLink(fast);
    QVERIFY(r.open());
    r.link.startPolling();
    r.clock.advanceMs(150);
    for (std::uint8_t op : {0x9A, 0x96, 0x97}) QVERIFY(r.link.command({op, 0x80}));
    r.clock.advanceMs(1000);
    std::vector<qint64> commandTimes, pollTimes;
    for (const auto& f : r.sent) (f.poll ? pollTimes : commandTimes).push_back(f.atMs);
    QCOMPARE(r.opcodes(), (std::vector<std::uint8_t>{0x9A, 0x96, 0x97}));
    QCOMPARE(commandTimes.front(), qint64(200));  // the first waits for a tick either way
    if (fast) {
      // Each of the others follows the answer to the one before it, well within a tick.
      QVERIFY(commandTimes[1] > commandTimes[0] && commandTimes[1] < commandTimes[0] + 50);
      QVERIFY(commandTimes[2] > commandTimes[1] && commandTimes[2] < commandTimes[1] + 50);
    } else {
      QCOMPARE(commandTimes, (std::vector<qint64>{200, 300, 400}));
    }
    // With nothing more due the polls keep the 100 ms rhythm of the ticks.
    for (qint64 t : pollTimes) QCOMPARE(t % 100, qint64(0));
    QCOMPARE(pollTimes.back(), qint64(1100));
  }

  void tickWaitsForTheAnswerOfAFrameOut() {
    LinkRig r;
    r.link.setFastLink(true);
    r.unit.faults().slowMs = 60;  // a command sent late in a tick is still unanswered at the next
    QVERIFY(r.open());
    std::vector<std::pair<qint64, bool>> events;  // time, true = written / false = answer or timeout
    onWritten(r.link, [&](std::uint8_t, bool) { events.emplace_back(r.clock.nowUs(), true); });
    onReceived(r.link, [&] { events.emplace_back(r.clock.nowUs(), false); });
    QObject::connect(&r.link, &LinkEngine::replyTimedOut, [&] { events.emplace_back(r.clock.nowUs(), false); });
    r.link.startPolling();
    r.clock.advanceMs(150);
    for (int i = 0; i < 4; ++i) QVERIFY(r.link.command({0x9A, 0x80}));
    r.clock.advanceMs(1500);
    // Never two frames on the line at once: every write after the first follows an answer.
    QVERIFY(events.size() > 10);
    for (std::size_t i = 1; i < events.size(); ++i)
      if (events[i].second) QVERIFY2(!events[i - 1].second, "a frame written while another awaited its answer");
    QCOMPARE(r.opcodes().size(), std::size_t(4));
    // A held tick goes out once the answer is in: no tick is lost.
    QVERIFY(std::count_if(r.sent.begin(), r.sent.end(), [](const auto& f) { return f.poll; }) >= 10);
  }

  // A sequence that holds the slot and lets a poll out every second, against
  // a unit that has fallen silent: each tick is held for an answer that never
  // comes, and comes a reply timeout late, when the next poll is already due.
  // The sequence's frames still go out, one after each poll.
  void aHeldSequenceIsNotStarvedByItsPollsWhenTheUnitIsSilent() {
    LinkRig r;
    r.link.setFastLink(true);
    r.unit.faults().silent = true;
    r.link.setReplyTimeout(1000);  // as long as the hold's poll interval (a slow unit's setting)
    QVERIFY(r.open());
    r.link.startPolling();
    int sent = 0;
    auto reads = [&]() -> Task {
      SlotLease lease = co_await r.link.acquireSlot();
      lease.holdPending(true, 1000);
      for (int i = 0; i < 3; ++i) {
        if (!co_await lease.send(Payload(1, std::uint8_t(0x85)))) co_return;
        ++sent;
        co_await r.link.nextFrame();
      }
    };
    r.tasks.spawn(reads());
    r.clock.advanceMs(10000);
    QCOMPARE(sent, 3);
    QCOMPARE(r.tasks.running(), std::size_t(0));
  }

  void startUpIsShorterAndSendsTheSame() {
    const StartUp ticks = startUp(false);
    const StartUp fast = startUp(true);
    QVERIFY(ticks.tookMs > 0);
    QVERIFY(fast.tookMs > 0);
    std::vector<std::uint8_t> a, b;
    for (const auto& c : ticks.commands) a.push_back(c.second);
    for (const auto& c : fast.commands) b.push_back(c.second);
    QCOMPARE(b, a);
    // Ticked, one command a tick; fast, most follow the answer before them.
    QVERIFY(ticks.tookMs >= qint64(a.size()) * 100);
    QVERIFY2(fast.tookMs * 2 < ticks.tookMs,
             qPrintable(QStringLiteral("fast %1 ms, ticked %2 ms").arg(fast.tookMs).arg(ticks.tookMs)));
  }
};

QTEST_GUILESS_MAIN(FastLinkTest)
#include "tst_fast_link.moc"
