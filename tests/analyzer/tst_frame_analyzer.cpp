// The analyzer's capture against the simulated unit in virtual time: the
// ring keeps the last frames, the list filters and pauses without losing the
// capture, the view hears of changes at most ten times a second, the
// counters count each spoilt reply once and agree with the frame log of the
// same run, and the frames exported replay as the same frames.

#include "FloodPort.h"
#include "FrameAnalyzer.h"
#include "FrameFilter.h"
#include "FrameHistory.h"
#include "FrameList.h"
#include "LinkCounters.h"
#include "LogDecoder.h"
#include "ManualClock.h"
#include "NoisyStation.h"
#include "Opcodes.h"
#include "Replay.h"
#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace vt;
using test::FloodPort;
using vt::fuzz::NoisyStation;

namespace {

FrameEvent sent(std::uint8_t opcode, bool poll) {
  FrameEvent e;
  e.tx = true;
  e.payload = {opcode};
  e.opcode = opcode;
  e.poll = poll;
  return e;
}

FrameEvent reply(FrameOutcome outcome, qint64 timeUs, qint64 latencyUs) {
  FrameEvent e;
  e.tx = false;
  e.outcome = outcome;
  e.timeUs = timeUs;
  e.latencyUs = latencyUs;
  return e;
}

QString fileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The decoded lines of a log whose outcome column reads word.
int linesWith(const QStringList& decoded, const QString& word) {
  int n = 0;
  for (const QString& line : decoded)
    if (line.contains(QStringLiteral("  ") + word + QStringLiteral("  "))) ++n;
  return n;
}

std::vector<QByteArray> receivedWires(const FrameHistory& h) {
  std::vector<QByteArray> out;
  for (quint64 s = h.firstSeq(); s < h.nextSeq(); ++s)
    if (!h.at(s)->tx) out.push_back(h.at(s)->wire);
  return out;
}

}  // namespace

class FrameAnalyzerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("vantelor.sim.debug=false")); }
  void init() { vt::test::failOnAnyWarning(); }

  void ringKeepsTheLastFrames() {
    FrameHistory h(3);
    for (int i = 0; i < 5; ++i) h.add(sent(std::uint8_t(0x40 + i), false));
    QCOMPARE(h.size(), std::size_t(3));
    QCOMPARE(h.firstSeq(), quint64(2));
    QCOMPARE(h.nextSeq(), quint64(5));
    QVERIFY(!h.at(1));
    QCOMPARE(h.at(2)->opcode, 0x42);
    QCOMPARE(h.at(4)->opcode, 0x44);
    QVERIFY(!h.at(5));

    FrameHistory full;
    for (std::size_t i = 0; i < FrameHistory::kCapacity + 5; ++i) full.add(sent(0x31, true));
    QCOMPARE(full.size(), FrameHistory::kCapacity);
    QCOMPARE(full.firstSeq(), quint64(5));
  }

  void opcodeLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("opcodes");
    QTest::newRow("empty: all") << "" << true << QList<int>{};
    QTest::newRow("one") << "9f" << true << QList<int>{0x9F};
    QTest::newRow("range, commas, 0x") << "0x40-43, 31" << true << QList<int>{0x31, 0x40, 0x41, 0x42, 0x43};
    QTest::newRow("backwards range") << "43-40" << false << QList<int>{};
    QTest::newRow("not hex") << "31 zz" << false << QList<int>{};
    QTest::newRow("three digits") << "131" << false << QList<int>{};
    QTest::newRow("two dashes") << "31-32-33" << false << QList<int>{};
  }

  void opcodeLists() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<int>, opcodes);
    const auto set = parseOpcodeList(text);
    QCOMPARE(set.has_value(), valid);
    if (!set) return;
    QList<int> got;
    for (int op = 0; op < 256; ++op)
      if (set->test(std::size_t(op))) got << op;
    QCOMPARE(got, opcodes);
  }

  void latencyPercentilesOverTheLastMinute() {
    LinkCounters c;
    c.reset(0, 0);
    // 100 good replies, 1-100 ms, one every 100 ms; then one 500 ms reply 70 s later.
    for (int i = 1; i <= 100; ++i) c.countFrame(reply(FrameOutcome::Good, qint64(i) * 100'000, i * 1000));
    CounterValues v = c.values(10'000'000, 0);
    QCOMPARE(v.repliesGood, quint64(100));
    QCOMPARE(*v.latencyMedianMs, 50.0);
    QCOMPARE(*v.latencyP99Ms, 99.0);
    QCOMPARE(v.repliesPerSecond, 10.0);
    c.countFrame(reply(FrameOutcome::Good, 80'000'000, 500'000));
    v = c.values(80'000'000, 0);
    QCOMPARE(*v.latencyMedianMs, 500.0);  // the first hundred are more than a minute old
    QCOMPARE(v.repliesGood, quint64(101));
    c.reset(80'000'000, 7);
    v = c.values(81'000'000, 9);
    QCOMPARE(v.repliesGood, quint64(0));
    QVERIFY(!v.latencyMedianMs);
    QCOMPARE(v.bytesDropped, quint64(2));
  }

  // The list shows what the filter lets through; a paused list keeps what it
  // shows while the capture goes on, and catches up when resumed.
  void filterAndPause() {
    NoisyStation r;
    QVERIFY(r.connect());
    r.clock.advanceMs(2000);  // the last answers of the start-up arrive
    FrameAnalyzer& a = r.station->analyzer();
    FrameList list(a);
    QCOMPARE(std::size_t(list.rowCount()), a.history().size());

    FrameFilter presets;
    presets.opcodes = *parseOpcodeList(QStringLiteral("40-43"));
    presets.direction = DirectionFilter::Rx;
    list.setFilter(presets);
    QCOMPARE(list.rowCount(), 32);  // the start-up read every preset
    for (int i = 0; i < list.rowCount(); ++i) {
      QVERIFY(!list.frame(i).tx);
      QCOMPARE(list.frame(i).opcode, 0x40);
    }

    FrameFilter noPolls;
    noPolls.hidePolls = true;
    list.setFilter(noPolls);
    const int commands = list.rowCount();
    QVERIFY(commands > 64);
    for (int i = 0; i < list.rowCount(); ++i) QVERIFY(!list.frame(i).poll);
    r.clock.advanceMs(2000);  // polls only: nothing new to show
    a.setViewing(true);
    r.clock.advanceMs(200);
    QCOMPARE(list.rowCount(), commands);

    list.setFilter(FrameFilter{});
    list.setPaused(true);
    const int shown = list.rowCount();
    const quint64 captured = a.history().nextSeq();
    r.clock.advanceMs(1000);
    QCOMPARE(list.rowCount(), shown);
    QVERIFY(a.history().nextSeq() >= captured + 18);
    list.setPaused(false);
    QCOMPARE(std::size_t(list.rowCount()), a.history().size());
    QCOMPARE(list.frame(list.rowCount() - 1).wire, a.history().at(a.history().nextSeq() - 1)->wire);
  }

  // A flood of frames reaches a view at most ten times a second, and not at all when none watches.
  void viewUpdatesAreBounded() {
    ManualClock clock;
    FloodPort port;
    LinkEngine link(clock);
    link.setPort(&port);
    FrameAnalyzer a(link, clock);
    QSignalSpy updates(&a, &FrameAnalyzer::updated);
    auto flood = [&](int ms) {
      for (int i = 0; i < ms; ++i) {
        port.input.append("\x06\x00\x31\x55\x03", 5);  // a poll reply whose LRC fails
        link.onDataArrived();
        clock.advanceMs(1);
      }
    };
    flood(1000);
    QCOMPARE(updates.count(), 0);
    a.setViewing(true);
    flood(2000);
    QCOMPARE(a.counters().badLrc, quint64(3000));
    QVERIFY2(updates.count() >= 19 && updates.count() <= 20, qPrintable(QString::number(updates.count())));
    a.setViewing(false);
    flood(1000);
    QVERIFY(updates.count() <= 20);
  }

  // Each spoilt reply is counted once, under its own heading, and the
  // counters agree with the frame log of the same run.
  void countersUnderTheUnitsFaults() {
    NoisyStation r;
    QVERIFY(r.connect());
    FrameAnalyzer& a = r.station->analyzer();
    int replies = 0;
    r.unit().replySent = [&](const std::vector<std::uint8_t>&, bool) { ++replies; };
    QSignalSpy timeouts(&r.link(), &LinkEngine::replyTimedOut);
    r.station->setFrameLogging(true);
    QVERIFY(r.station->frameLogging());
    a.resetCounters();
    QCOMPARE(a.counters().pollsSent, quint64(0));

    // A reply sent as the second ends is still on the wire: it is let in
    // (the next poll's answer cannot arrive as soon) before the counters are read.
    constexpr int kLastReplyMs = 20;
    r.unit().faults().corruptLrc = true;
    r.clock.advanceMs(1000);
    r.unit().faults().corruptLrc = false;
    int sent = replies;
    r.clock.advanceMs(kLastReplyMs);
    CounterValues v = a.counters();
    QCOMPARE(v.badLrc, quint64(sent));
    QCOMPARE(v.repliesGood + v.wrongAddress + v.replyTimeouts + v.late, quint64(0));

    replies = 0;
    r.unit().faults().wrongAddress = true;
    r.clock.advanceMs(1000);
    r.unit().faults().wrongAddress = false;
    sent = replies;
    r.clock.advanceMs(kLastReplyMs);
    v = a.counters();
    QCOMPARE(v.wrongAddress, quint64(sent));
    QCOMPARE(v.repliesGood + v.replyTimeouts, quint64(0));

    r.unit().faults().silent = true;
    r.clock.advanceMs(1500);
    r.unit().faults().silent = false;
    v = a.counters();
    QVERIFY(v.replyTimeouts > 0);
    QCOMPARE(v.replyTimeouts, quint64(timeouts.count()));
    QCOMPARE(v.repliesGood, quint64(0));

    replies = 0;
    r.clock.advanceMs(1000);
    v = a.counters();
    QCOMPARE(v.repliesGood, quint64(replies));
    QVERIFY(v.repliesGood >= 9);
    QVERIFY(v.latencyMedianMs && *v.latencyMedianMs > 0);
    QCOMPARE(v.replyTimeouts, quint64(timeouts.count()));

    const QString logPath = r.station->frameLogPath();
    r.station->setFrameLogging(false);
    const QStringList decoded = decodeLog(fileText(logPath));
    QCOMPARE(quint64(linesWith(decoded, QStringLiteral("good"))), v.repliesGood);
    QCOMPARE(quint64(linesWith(decoded, QStringLiteral("bad LRC"))), v.badLrc);
    QCOMPARE(quint64(linesWith(decoded, QStringLiteral("wrong address"))), v.wrongAddress);
    QCOMPARE(quint64(decoded.filter(QStringLiteral("  Poll  ")).size()), v.pollsSent);
  }

  // The frames exported, read back by the replaying unit, come back as the same frames.
  void exportThenReplay() {
    NoisyStation first;
    QVERIFY(first.connect());
    first.clock.advanceMs(1000);
    FrameList list(first.station->analyzer());
    const QString path = first.dir.filePath(QStringLiteral("export.log"));
    QString error;
    QVERIFY2(list.exportTo(path, &error), qPrintable(error));
    const QString text = fileText(path);
    QCOMPARE(text.count(QLatin1Char('\n')), list.rowCount());
    auto replay = sim::Replay::fromLog(text, &error);
    QVERIFY2(replay, qPrintable(error));

    NoisyStation second;
    second.unit().setReplay(std::move(*replay));
    QVERIFY(second.connect());
    second.clock.advanceMs(1000);
    const auto before = receivedWires(first.station->analyzer().history());
    auto after = receivedWires(second.station->analyzer().history());
    QVERIFY(after.size() >= before.size());
    after.resize(before.size());
    QVERIFY(after == before);
  }
};

QTEST_GUILESS_MAIN(FrameAnalyzerTest)
#include "tst_frame_analyzer.moc"
