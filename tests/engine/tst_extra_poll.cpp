// The fast link's extra poll: a change of a jog byte, a Stop or a Fault Reset
// goes out in a poll at once on an idle line, right after the answer when a
// frame is on the line, never sooner than 25 ms after the last poll, and the
// ticks go on from it. With the fast link off the ticks alone carry it. The
// rule itself as a table; the engine against the simulated unit in virtual
// time.

#include "ExtraPoll.h"
#include "LinkRig.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::LinkRig;

namespace {

// A rig polling since t = 0 (the first tick at 100 ms), with the fast link on
// or off, that records the time of every answer and what each poll carried.
struct PollRig : LinkRig {
  std::vector<qint64> answersUs;
  std::vector<std::pair<qint64, std::array<std::uint8_t, 2>>> polls;  // time (us), CtrlFlags and PanJog
  std::vector<bool> line;  // true: a frame written, false: an answer (or a timeout) ended its wait

  explicit PollRig(bool fast, qint32 baud = 9600) {
    link.setFastLink(fast);
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      line.push_back(e.tx);
      if (!e.tx)
        answersUs.push_back(clock.nowUs());
      else if (e.poll)
        polls.push_back({clock.nowUs(), {e.payload[1], e.payload[2]}});
    });
    QObject::connect(&link, &LinkEngine::replyTimedOut, [this] { line.push_back(false); });
    open(baud);
    link.startPolling();
  }
  void jog(std::uint8_t pan) {
    JogBytes j = link.jog();
    j.pan = pan;
    link.setJog(j);
  }
  // The time (ms) of the first poll at or after fromMs carrying pan byte `pan`, -1 if none.
  qint64 pollCarrying(std::uint8_t pan, qint64 fromMs = 0) const {
    for (const auto& p : polls)
      if (p.first >= fromMs * 1000 && p.second[1] == pan) return p.first / 1000;
    return -1;
  }
  std::vector<qint64> pollTimesMs() const {
    std::vector<qint64> t;
    for (const auto& p : polls) t.push_back(p.first / 1000);
    return t;
  }
};

}  // namespace

class ExtraPollTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void rule_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("lastPoll");
    QTest::addColumn<bool>("unanswered");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("when");
    QTest::addColumn<qint64>("at");
    const int tick = int(ExtraPollWhen::AtTick), now = int(ExtraPollWhen::Now), after = int(ExtraPollWhen::AfterAnswer),
              at = int(ExtraPollWhen::At);
    QTest::newRow("off, idle line") << qint64(1000) << qint64(900) << false << false << tick << qint64(0);
    QTest::newRow("off, frame unanswered") << qint64(1000) << qint64(990) << true << false << tick << qint64(0);
    QTest::newRow("idle line") << qint64(1000) << qint64(900) << false << true << now << qint64(1000);
    QTest::newRow("no poll yet") << qint64(3) << qint64(-1) << false << true << now << qint64(3);
    QTest::newRow("frame unanswered") << qint64(1000) << qint64(990) << true << true << after << qint64(0);
    QTest::newRow("unanswered, long after the poll")
        << qint64(1000) << qint64(500) << true << true << after << qint64(0);
    QTest::newRow("poll 10 ms ago") << qint64(1000) << qint64(990) << false << true << at << qint64(1015);
    QTest::newRow("poll 24 ms ago") << qint64(1000) << qint64(976) << false << true << at << qint64(1001);
    QTest::newRow("poll 25 ms ago") << qint64(1000) << qint64(975) << false << true << now << qint64(1000);
  }
  void rule() {
    QFETCH(qint64, now);
    QFETCH(qint64, lastPoll);
    QFETCH(bool, unanswered);
    QFETCH(bool, fast);
    QFETCH(int, when);
    QFETCH(qint64, at);
    const ExtraPollDecision d = extraPollWhen(now, lastPoll, unanswered, fast);
    QCOMPARE(int(d.when), when);
    if (d.when == ExtraPollWhen::At || d.when == ExtraPollWhen::Now) QCOMPARE(d.atMs, at);
  }

  // On an idle line the change goes out at once, and the ticks follow it 100 ms apart.
  void idleLineSendsAtOnceAndTheRhythmGoesOn() {
    PollRig r(true);
    r.clock.advanceMs(150);  // the tick's poll at 100 has long been answered
    r.jog(0xFF);
    r.clock.advanceMs(0);
    QCOMPARE(r.pollCarrying(0xFF), qint64(150));
    r.clock.advanceMs(300);
    QCOMPARE(r.pollTimesMs(), (std::vector<qint64>{100, 150, 250, 350, 450}));
  }

  // A change while the tick's poll awaits its answer follows that answer.
  void frameUnansweredWaitsForTheAnswer() {
    PollRig r(true);
    r.clock.advanceMs(101);
    r.jog(0x81);
    r.clock.advanceMs(0);
    QCOMPARE(r.polls.size(), std::size_t(1));  // nothing talks over the poll on the line
    r.clock.advanceMs(100);
    QCOMPARE(r.answersUs.size(), std::size_t(2));
    QCOMPARE(r.polls.size(), std::size_t(2));
    QCOMPARE(r.polls[1].first, r.answersUs[0]);  // written the moment the answer was in
    QCOMPARE(r.polls[1].second[1], std::uint8_t(0x81));
    QVERIFY(r.polls[1].first < 150'000);
  }

  // A stream of changes (a gamepad stick) is spaced 25 ms after the last poll.
  void changesAreSpacedFromTheLastPoll() {
    PollRig r(true, 57600);  // a round trip of a few ms: the spacing, not the line, is the limit
    r.clock.advanceMs(110);
    for (int i = 0; i < 40; ++i) {  // a change every 2 ms for 80 ms
      r.jog(std::uint8_t(2 * i + 3));
      r.clock.advanceMs(2);
    }
    r.clock.advanceMs(300);
    const std::vector<qint64> t = r.pollTimesMs();
    QCOMPARE(t[0], qint64(100));
    QCOMPARE(t[1], qint64(125));  // the first change waited for the spacing
    for (std::size_t i = 1; i < t.size(); ++i) QVERIFY2(t[i] - t[i - 1] >= 25, qPrintable(QString::number(t[i])));
    QCOMPARE(r.polls.back().second[1], std::uint8_t(2 * 39 + 3));  // the last change went out
  }

  // Off, nothing changes: a change waits for the tick.
  void fastLinkOffLeavesTheTicks() {
    PollRig r(false);
    r.clock.advanceMs(150);
    r.jog(0xFF);
    r.link.Stop();
    r.clock.advanceMs(10);
    QCOMPARE(r.polls.size(), std::size_t(1));
    r.clock.advanceMs(300);
    QCOMPARE(r.pollTimesMs(), (std::vector<qint64>{100, 200, 300, 400}));
    QCOMPARE(r.pollCarrying(0xFF), qint64(200));
    QVERIFY(BitIsSet(r.polls[1].second[0], kFlagStop));
  }

  // Stop and Fault Reset go at once too, ahead of a queued command; a
  // command after a poll goes ahead of the next change, so a stream of
  // changes never starves the queue.
  void stopGoesAheadAndCommandsStillFlow() {
    PollRig r(true);
    r.clock.advanceMs(150);
    QVERIFY(r.link.command({0x9A, 0x80}));
    r.link.Stop();
    r.clock.advanceMs(0);
    QCOMPARE(r.polls.size(), std::size_t(2));
    QVERIFY(BitIsSet(r.polls[1].second[0], kFlagStop));
    QCOMPARE(r.polls[1].first, qint64(150'000));
    r.clock.advanceMs(100);
    QCOMPARE(r.opcodes(), (std::vector<std::uint8_t>{0x9A}));  // right after the stop's answer
    r.link.FaultReset();
    r.clock.advanceMs(50);
    QVERIFY(std::any_of(r.polls.begin() + 2, r.polls.end(),
                        [](const auto& p) { return BitIsSet(p.second[0], kFlagFaultReset); }));

    for (int i = 0; i < 5; ++i) QVERIFY(r.link.command({0x9A, 0x80}));
    const qint64 queuedMs = r.clock.nowMs();
    for (int i = 0; i < 200; ++i) {  // a change every 5 ms for a second
      r.jog(std::uint8_t(2 * (i % 60) + 3));
      r.clock.advanceMs(5);
    }
    QCOMPARE(r.opcodes().size(), std::size_t(6));
    // Polls and commands take turns: the five go out well before five ticks have passed.
    std::vector<qint64> commandTimes;
    for (const auto& f : r.sent)
      if (!f.poll) commandTimes.push_back(f.atMs);
    QVERIFY2(commandTimes.back() - queuedMs < 300, qPrintable(QString::number(commandTimes.back() - queuedMs)));
    // Never two frames on the line at once: each write follows an answer.
    for (std::size_t i = 1; i < r.line.size(); ++i)
      QVERIFY2(!(r.line[i] && r.line[i - 1]), "a frame written while another awaited its answer");
  }
};

QTEST_GUILESS_MAIN(ExtraPollTest)
#include "tst_extra_poll.moc"
