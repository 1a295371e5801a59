// The preset table against the simulated unit in virtual time: the load and
// its order, where a reply lands in the list, the operations of the Presets
// tab, the clear sequence, and a unit that falls silent in the middle of a load.

#include "FrameWatch.h"
#include "LinkFixtures.h"
#include "LinkRig.h"
#include "PresetTable.h"
#include "ReplyFaults.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace vt;
using vt::test::hex;
using vt::test::hexText;
using vt::test::LinkRig;
using vt::test::onWritten;

namespace {

struct PresetRig : LinkRig {
  TaskScope scope;  // the table's operations; before the table, so they end first
  PresetTable table{link, scope};
  std::vector<QString> commands;  // every one-shot frame's payload, opcode first, as hex text
  std::vector<qint64> commandTimes;

  PresetRig() {
    QObject::connect(&link, &LinkEngine::frameEvent, [this](const FrameEvent& e) {
      if (!e.tx || e.poll) return;
      commands.push_back(hexText(e.payload));
      commandTimes.push_back(clock.nowMs());
    });
    open();
    link.startPolling();
  }
  ~PresetRig() { scope.cancelAll(); }

  qint64 timeOf(const QString& command) const {
    for (std::size_t i = 0; i < commands.size(); ++i)
      if (commands[i] == command) return commandTimes[i];
    return -1;
  }

  static Task loadTask(LinkEngine& link, PresetTable& t) {
    SlotLease lease = co_await link.acquireSlot();
    co_await t.LoadPresets(lease);
  }
  bool load(qint64 limitMs = 10000) {
    bool done = false;
    tasks.spawn([](LinkEngine& l, PresetTable& t, bool& d) -> Task {
      co_await loadTask(l, t);
      d = true;
    }(link, table, done));
    return clock.runUntil([&] { return done; }, limitMs);
  }

  void inject(const QString& payload) {
    RxBuffer rx{};
    const auto bytes = hex(payload);
    std::copy(bytes.begin(), bytes.end(), rx.begin());
    link.dispatch().dispatch(rx, int(bytes.size()) + 2);
  }

  int count(const QString& prefix) const {
    return int(std::count_if(commands.begin(), commands.end(), [&](const QString& c) { return c.startsWith(prefix); }));
  }
};

}  // namespace

class PresetTableTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void loadReadsAllPresetsInOrderWithThePollSuspended() {
    PresetRig r;
    r.clock.advanceMs(250);
    const std::size_t before = r.sent.size();
    QVERIFY(r.load());
    QCOMPARE(r.commands.size(), std::size_t(32));
    for (int n = 0; n < 32; ++n)
      QCOMPARE(r.commands[std::size_t(n)], QStringLiteral("40 %1").arg(n, 2, 16, QLatin1Char('0')).toUpper());
    // No poll between the requests, one per tick, and one idle tick at the end.
    for (std::size_t i = before; i < before + 32; ++i) QVERIFY(!r.sent[i].poll);
    const qint64 last = r.sent[before + 31].atMs;
    QCOMPARE(last - r.sent[before].atMs, qint64(31 * 100));
    r.clock.advanceMs(300);
    QVERIFY(r.sent[before + 32].poll);
    QCOMPARE(r.sent[before + 32].atMs, last + 200);

    QCOMPARE(r.table.rowCount(), 32);
    QCOMPARE(r.table.row(2), QStringLiteral("   2   -90.00   -15.50   255    17    30     3"));
    QCOMPARE(r.table.preset(2).pan, -9000);
    // The load ends on row 0, which loads the editor.
    QCOMPARE(r.table.selectedRow(), 0);
    r.table.selectRow(1);
    QCOMPARE(r.table.panEntry(), 45.0);
    QCOMPARE(r.table.tiltEntry(), 10.0);
  }

  void eachLoadRebuildsTheListRowByRow() {
    PresetRig r;
    QVERIFY(r.load());
    QStringList seen;  // row count at every change of the list during a second load
    QObject::connect(&r.table, &PresetTable::rowsChanged, [&] { seen << QString::number(r.table.rowCount()); });
    QVERIFY(r.load());
    QCOMPARE(seen.first(), QStringLiteral("0"));
    QCOMPARE(seen.size(), 33);
    QCOMPARE(seen.last(), QStringLiteral("32"));
  }

  // Where a preset reply lands, by the rows already listed.
  void replyPlacement_data() {
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("selected");
    QTest::newRow("first row of an empty list") << 0 << 0 << 1 << 0;
    QTest::newRow("next row appended") << 5 << 5 << 6 << 5;
    QTest::newRow("listed row replaced in place") << 32 << 7 << 32 << 7;
    QTest::newRow("beyond the next row: no place") << 5 << 6 << 5 << -1;
    QTest::newRow("preset 32: no place") << 32 << 32 << 32 << -1;
    QTest::newRow("preset 255: no place") << 32 << 255 << 32 << -1;
  }
  void replyPlacement() {
    QFETCH(int, listed);
    QFETCH(int, number);
    QFETCH(int, rowsAfter);
    QFETCH(int, selected);
    PresetRig r;
    for (int n = 0; n < listed; ++n)
      r.inject(QStringLiteral("40 %1 00 00 00 00 00 00 00 00").arg(n, 2, 16, QLatin1Char('0')));
    r.table.selectRow(-1);
    const QStringList before = [&] {
      QStringList rows;
      for (int n = 0; n < r.table.rowCount(); ++n) rows << r.table.row(n);
      return rows;
    }();
    const PresetRecord untouched = r.table.preset(number & 31);
    r.inject(QStringLiteral("43 %1 85 FF 20 00 01 02 03 04").arg(number, 2, 16, QLatin1Char('0')));
    QCOMPARE(r.table.rowCount(), rowsAfter);
    QCOMPARE(r.table.selectedRow(), selected);
    if (selected < 0) {
      QCOMPARE(r.table.preset(number & 31), untouched);
      for (int n = 0; n < r.table.rowCount(); ++n) QCOMPARE(r.table.row(n), before[n]);
      return;
    }
    QCOMPARE(r.table.row(number), QStringLiteral("%1   -12.30     3.20     1     2     3     4").arg(number, 4));
    QCOMPARE(r.table.panEntry(), -12.3);
    for (int n = 0; n < r.table.rowCount(); ++n)
      if (n != number) QCOMPARE(r.table.row(n), before[n]);
  }

  void storingReplacesTheRowTheUnitAnswersFor() {
    PresetRig r;
    QVERIFY(r.load());
    r.table.selectRow(4);
    // Spin the editor to -12.34 / 3.2 within the soft limits, then store it.
    r.table.setLimits(LimitValues{-170.0f, 170.0f, -30.0f, 90.0f, false});
    for (int i = 0; i < 12; ++i) r.table.spinEditor(0, 2, false);
    for (int i = 0; i < 34; ++i) r.table.spinEditor(0, 0, false);
    for (int i = 0; i < 32; ++i) r.table.spinEditor(1, 1, true);
    r.table.storeCoordinates();
    QVERIFY(r.clock.runUntil([&] { return r.table.preset(4).pan == -1230; }, 1000));
    QCOMPARE(r.commands.back(), QStringLiteral("41 04 85 FF 20 00"));
    QCOMPARE(r.table.rowCount(), 32);
    QCOMPARE(r.table.selectedRow(), 4);

    r.unit.state().platform.lens = {9, 8, 7, 6};
    r.table.addZoomFocus();
    QVERIFY(r.clock.runUntil([&] { return r.table.preset(4).zoom1 == 9; }, 1000));
    QCOMPARE(r.table.row(4), QStringLiteral("   4   -12.30     3.20     9     8     7     6"));

    // The current position: the platform stands at 12.3 / -4.5 at the factory.
    r.table.selectRow(9);
    r.table.storeCurrentPosition();
    QVERIFY(r.clock.runUntil([&] { return r.table.preset(9).pan == 1230; }, 1000));
    QCOMPARE(r.table.row(9), QStringLiteral("   9    12.30    -4.50     9     8     7     6"));
    QCOMPARE(r.unit.state().presets[9].angle, (std::array<int, 2>{123, -45}));
  }

  void storingTheCurrentPositionHoldsTheSlotUntilItsAnswer() {
    PresetRig r;
    QVERIFY(r.load());
    r.table.selectRow(3);
    r.table.storeCurrentPosition();
    QVERIFY(r.table.recallPreset(3));  // queued behind the store
    r.unit.faults().slowMs = 150;      // the answer takes longer than a poll tick
    QVERIFY(r.clock.runUntil([&] { return r.count(QStringLiteral("32")) == 1; }, 2000));
    // 42 goes out, its answer comes 150 ms later; the move waits for the tick after it.
    QVERIFY(r.timeOf(QStringLiteral("32 03")) - r.timeOf(QStringLiteral("42 03")) >= 200);
    QCOMPARE(r.commands.back(), QStringLiteral("32 03"));
  }

  void buttonsNamingAPresetNeedARow() {
    PresetRig r;
    QVERIFY(!r.table.canActOnSelection());
    r.table.storeCoordinates();
    r.table.storeCurrentPosition();
    r.table.addZoomFocus();
    r.clock.advanceMs(500);
    QVERIFY(r.commands.empty());
    QCOMPARE(r.link.queuedOwners(), std::size_t(0));
  }

  void recallByNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("sent");
    QTest::newRow("preset 0") << 0 << "32 00";
    QTest::newRow("home, preset 31") << 31 << "32 1F";
    QTest::newRow("preset 32 does not exist") << 32 << "";
    QTest::newRow("negative") << -1 << "";
  }
  void recallByNumber() {
    QFETCH(int, number);
    QFETCH(QString, sent);
    PresetRig r;
    QCOMPARE(r.table.recallPreset(number), !sent.isEmpty());
    r.clock.advanceMs(300);
    QCOMPARE(r.commands.empty() ? QString() : r.commands.back(), sent);
  }

  void clearWaitsForTheSlowUnitThenReloads() {
    PresetRig r;
    QVERIFY(r.load());
    QSignalSpy captions(&r.table, &PresetTable::clearingChanged);
    int timeoutWhenSent = 0;
    qint64 sentAt = -1;
    onWritten(r.link, [&](std::uint8_t op, bool) {
      if (op == 0x94) {
        timeoutWhenSent = r.link.replyTimeout();
        sentAt = r.clock.nowMs();
      }
    });
    r.table.clearAll();
    QCOMPARE(r.table.clearCaption(), QStringLiteral("Clearing And Reloading Presets"));
    QVERIFY(r.clock.runUntil([&] { return sentAt >= 0; }, 500));
    QCOMPARE(timeoutWhenSent, 3000);
    QCOMPARE(r.table.rowCount(), 32);  // kept until the reload begins

    // The unit answers after about 3 s; only then does the list empty and refill.
    QVERIFY(r.clock.runUntil([&] { return r.table.rowCount() == 0; }, 5000));
    QVERIFY(r.clock.nowMs() - sentAt > 2500);
    QCOMPARE(r.link.replyTimeout(), 250);
    QVERIFY(!r.link.NoReply());  // 3 s were enough: the link was never marked silent
    QVERIFY(r.clock.runUntil([&] { return !r.table.clearing(); }, 10000));
    QCOMPARE(r.table.clearCaption(), QStringLiteral("Clear All Preset Entries To 0/0"));
    QCOMPARE(captions.count(), 2);
    QCOMPARE(r.table.rowCount(), 32);
    for (int n = 0; n < 32; ++n)
      QCOMPARE(r.table.row(n).mid(4), QStringLiteral("     0.00     0.00     0     0     0     0"));
    QCOMPARE(r.count(QStringLiteral("94")), 1);
    QCOMPARE(r.count(QStringLiteral("40")), 64);
  }

  void clearOfASilentUnitEndsByItsTimeout() {
    PresetRig r;
    QVERIFY(r.load());
    r.unit.faults().silent = true;
    const int before = r.count(QStringLiteral("40"));
    r.table.clearAll();
    QVERIFY(r.clock.runUntil([&] { return !r.table.clearing(); }, 5000));
    QCOMPARE(r.link.replyTimeout(), 250);
    // Nothing answered the reload: the first preset was asked three times,
    // the others not at all, and every row says it was not read.
    QCOMPARE(r.count(QStringLiteral("40")) - before, 3);
    QCOMPARE(r.table.rowCount(), 32);
    QCOMPARE(r.table.row(31), QStringLiteral("  31       --       --    --    --    --    --"));
    QCOMPARE(r.link.readGaps().text(), QStringLiteral("Presets 0-31 not read from the unit"));
  }

  void unitFallingSilentMidLoadLeavesTheRestUnread() {
    PresetRig r;
    onWritten(r.link, [&](std::uint8_t op, bool) {
      if (op == 0x40 && r.link.TxBuf()[1] == 10) r.unit.faults().silent = true;
    });
    const qint64 start = r.clock.nowMs();
    QVERIFY(r.load());
    // Ten rows came; the eleventh request, asked three times with a poll
    // between, went unanswered, and the rest were not asked.
    QCOMPARE(r.count(QStringLiteral("40")), 13);
    QCOMPARE(r.table.rowCount(), 32);
    for (int n = 0; n < 32; ++n) QCOMPARE(r.table.unread(n), n >= 10);
    QCOMPARE(r.link.readGaps().text(), QStringLiteral("Presets 10-31 not read from the unit"));
    QVERIFY(r.clock.nowMs() - start < 10 * 100 + 3 * (100 + 250) + 2 * 100 + 200);
    QCOMPARE(r.table.selectedRow(), 0);
    // The slot is free again: a command goes out, and the polls resume.
    QVERIFY(r.table.recallPreset(1));
    r.clock.advanceMs(300);
    QCOMPARE(r.commands.back(), QStringLiteral("32 01"));
    QVERIFY(r.sent.back().poll);
    QVERIFY(r.link.NoReply());
  }

  // A read takes only the reply for its preset: a reply lost or spoiled once
  // is asked again, a slow unit's late replies are not taken for the next
  // read, and every row stands at its preset number.
  void eachPresetTakesOnlyItsOwnReply_data() {
    QTest::addColumn<int>("fault");  // 0 none, 1 lost, 2 spoiled
    QTest::addColumn<int>("slowMs");
    QTest::addColumn<int>("reads");  // of 40 05
    QTest::newRow("reply to 40 05 lost") << 1 << 0 << 2;
    QTest::newRow("reply to 40 05 spoiled") << 2 << 0 << 2;
    QTest::newRow("every reply after 150 ms") << 0 << 150 << 1;
    QTest::newRow("every reply after 220 ms, inside the reply timeout") << 0 << 220 << 1;
    QTest::newRow("reply to 40 05 spoiled, every reply after 150 ms") << 2 << 150 << 2;
  }
  void eachPresetTakesOnlyItsOwnReply() {
    QFETCH(int, fault);
    QFETCH(int, slowMs);
    PresetRig r;
    r.unit.faults().slowMs = slowMs;
    if (fault > 0)
      vt::test::faultReplyTo(r.link, r.unit, {0x40, 0x05},
                             fault == 1 ? vt::test::ReplyFault::Drop : vt::test::ReplyFault::Spoil);
    QVERIFY(r.load(20000));
    QTEST(r.count(QStringLiteral("40 05")), "reads");
    QCOMPARE(r.table.rowCount(), 32);
    for (int n = 0; n < 32; ++n) {
      QCOMPARE(r.table.row(n).left(4).trimmed().toInt(), n);
      QCOMPARE(r.table.preset(n).number, n);
      QVERIFY(!r.table.unread(n));
    }
    QCOMPARE(r.link.readGaps().text(), QString());
  }

  // Still not read after three attempts: the row keeps its place with "--",
  // the status text names it, and a late reply or a second load fills it.
  void aPresetNeverAnsweredKeepsItsRow() {
    PresetRig r;
    vt::test::faultReplyTo(r.link, r.unit, {0x40, 0x05}, vt::test::ReplyFault::Drop, 3);
    QVERIFY(r.load());
    QCOMPARE(r.count(QStringLiteral("40 05")), 3);
    QCOMPARE(r.table.rowCount(), 32);
    QCOMPARE(r.table.row(5), QStringLiteral("   5       --       --    --    --    --    --"));
    QCOMPARE(r.table.row(6).left(4), QStringLiteral("   6"));
    QVERIFY(r.table.unread(5));
    QCOMPARE(r.link.readGaps().text(), QStringLiteral("Presets 5 not read from the unit"));
    QCOMPARE(r.link.readGaps().groupsWithGaps(), QStringList{QStringLiteral("Presets")});
    // Any reply for preset 5 fills its row and the gap.
    r.inject(QStringLiteral("40 05 10 00 20 00 01 02 03 04"));
    QVERIFY(!r.table.unread(5));
    QCOMPARE(r.table.row(5).left(4), QStringLiteral("   5"));
    QCOMPARE(r.link.readGaps().text(), QString());
  }
};

QTEST_GUILESS_MAIN(PresetTableTest)
#include "tst_preset_table.moc"
