// The angle offsets in the station against the in-process simulated unit, in
// virtual time: the change sequence with its lock, texts and re-reads, Get
// Current Offsets that locks nothing, and a unit that falls silent mid-change.

#include "FrameWatch.h"
#include "LinkFixtures.h"
#include "MoveTo.h"
#include "Offsets.h"
#include "PresetTable.h"
#include "SimStation.h"
#include "SimUnit.h"
#include "StatusModel.h"
#include "TestSupport.h"

#include <QTest>

using namespace vt;
using vt::test::onWritten;

namespace {

struct StationRig : vt::test::SimStation {
  std::vector<std::uint8_t> commands;  // one-shot opcodes in the order written
  QStringList heading0;                // distinct texts of Label2(0) seen
  bool everUnlocked = false;           // tabs seen enabled while a change ran
  bool everLocked = false;             // tabs seen disabled after start-up

  StationRig() {
    onWritten(station->link(), [this](std::uint8_t op, bool poll) {
      if (!poll) commands.push_back(op);
    });
    station->load();
  }

  sim::SimUnit& unit() { return station->simUnit(); }
  AngleOffsets& offsets() { return station->offsets(); }

  bool goOnline() {
    station->session().start();
    if (!clock.runUntil([this] { return station->tabsEnabled(); }, 20000)) return false;
    commands.clear();
    QObject::connect(station.get(), &Station::changed, [this] {
      if (heading0.isEmpty() || heading0.back() != station->label2(0)) heading0 << station->label2(0);
      if (!station->tabsEnabled()) everLocked = true;
    });
    return true;
  }

  std::size_t count(std::uint8_t op) const { return std::size_t(std::count(commands.begin(), commands.end(), op)); }
};

}  // namespace

class OffsetChangeTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void offsetsReplyFillsTheEntryAndTheOffsets() {
    StationRig r;
    QVERIFY(r.goOnline());
    // Spun to -20.0 / 5.5 and sent as the angle offsets: 80 38 FF 37 00.
    r.offsets().spin(0, 3, false);
    r.offsets().spin(0, 3, false);
    for (int i = 0; i < 11; ++i) r.offsets().spin(1, 1, true);
    QCOMPARE(r.offsets().tiltOffsetEntry(), 1.1);
    for (int i = 0; i < 44; ++i) r.offsets().spin(1, 1, true);
    r.offsets().setAngleOffsets();
    QVERIFY(r.clock.runUntil([&] { return !r.offsets().changing(); }, 10000));
    QCOMPARE(r.unit().state().platform.offset, (std::array<int, 2>{-200, 55}));
    QCOMPARE(r.offsets().PanOffset(), -20.0f);
    QCOMPARE(r.offsets().panOffsetEntry(), -20.0);
    QCOMPARE(r.offsets().TiltOffset(), 5.5f);
  }

  // Each of the four changes: command, the offsets read back, four soft limits, 32 presets, with the tabs locked.
  void changeSequence_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<float>("panOffset");
    QTest::newRow("Zero Offsets") << 0 << 0x84 << 0.0f;
    QTest::newRow("Set Angle Offsets") << 1 << 0x80 << 15.0f;
    QTest::newRow("Align To Center") << 2 << 0x82 << -12.3f;  // the platform stands at 12.3 mechanically
    QTest::newRow("Align To Coordinates") << 3 << 0x83 << 2.7f;
  }
  void changeSequence() {
    QFETCH(int, which);
    QFETCH(int, opcode);
    QFETCH(float, panOffset);
    StationRig r;
    r.unit().state().platform.offset = {50, 0};  // 5.0 before the change
    QVERIFY(r.goOnline());
    QCOMPARE(r.offsets().panOffsetEntry(), 5.0);  // as the start-up read it
    r.offsets().spin(0, 3, true);
    QCOMPARE(r.offsets().panOffsetEntry(), 15.0);
    switch (which) {
      case 0:
        r.offsets().zeroOffsets();
        break;
      case 1:
        r.offsets().setAngleOffsets();
        break;
      case 2:
        r.offsets().alignToCenter();
        break;
      default:
        r.offsets().alignToCoordinates();
        break;
    }

    QVERIFY(!r.station->tabsEnabled());
    QVERIFY(r.station->busy());
    QCOMPARE(r.station->label2(0), QStringLiteral("Reinitializing"));
    QCOMPARE(r.station->label2(1), QStringLiteral("Reinitializing"));
    QCOMPARE(r.offsets().caption(), QStringLiteral("Reloading Tables"));
    QVERIFY(r.clock.runUntil([&] { return !r.offsets().changing(); }, 10000));

    std::vector<std::uint8_t> expected{std::uint8_t(opcode), 0x85, 0x81, 0x81, 0x81, 0x81};
    expected.insert(expected.end(), 32, 0x40);
    QCOMPARE(r.commands, expected);
    QCOMPARE(r.offsets().PanOffset(), panOffset);
    // The presets were read again through the new offsets: preset 1 stands at 45.0 mechanically.
    PresetTable& presets = r.station->presets();
    QCOMPARE(presets.rowCount(), 32);
    QCOMPARE(presets.preset(1).pan, qRound((45.0f + panOffset) * 100));
    QCOMPARE(presets.selectedRow(), 0);
    QVERIFY(r.station->tabsEnabled());
    QVERIFY(!r.station->busy());
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QCOMPARE(r.station->label2(1), QStringLiteral("Tilt"));
    QCOMPARE(r.offsets().caption(), QStringLiteral("Angle Offsets Adjustment"));
    QCOMPARE(r.heading0, (QStringList{QStringLiteral("Reinitializing"), QStringLiteral("Pan")}));
    // The gauge is centred on the new offsets, and the next position report
    // re-loads the move-to entry from where the platform now stands.
    QCOMPARE(r.station->status().PanOffset(), panOffset);
    r.station->moveTo().setEntry(99, 99);
    QVERIFY(r.clock.runUntil([&] { return r.station->moveTo().panEntry() != 99; }, 300));
    const float reportedPan = (123 + qRound(panOffset * 10)) / 10.0f;
    QCOMPARE(r.station->moveTo().panEntry(), double(reportedPan));
    QCOMPARE(r.station->status().PanPos(), reportedPan);
  }

  void getCurrentOffsetsLocksNothing() {
    StationRig r;
    QVERIFY(r.goOnline());
    r.unit().state().platform.offset = {-200, 35};
    r.offsets().GetOffsets();
    QVERIFY(r.clock.runUntil([&] { return r.offsets().PanOffset() == -20.0f; }, 1000));
    r.clock.advanceMs(500);
    QCOMPARE(r.commands, std::vector<std::uint8_t>{0x85});
    QVERIFY(!r.everLocked);
    QVERIFY(r.heading0.isEmpty() || !r.heading0.contains(QStringLiteral("Reinitializing")));
    QCOMPARE(r.offsets().tiltOffsetEntry(), double(3.5f));
  }

  // The answer to an offset command is lost: the command is asked again, and
  // the offsets are read back whatever came, so that the gauge and the entry
  // never keep the old offsets.
  void lostAnswerIsAskedAgainAndReadBack_data() {
    QTest::addColumn<int>("lost");  // answers to 84 lost
    QTest::addColumn<int>("sent");  // times 84 went out
    QTest::newRow("lost once") << 1 << 2;
    QTest::newRow("lost every time") << 3 << 3;
  }
  void lostAnswerIsAskedAgainAndReadBack() {
    QFETCH(int, lost);
    QFETCH(int, sent);
    StationRig r;
    r.unit().state().platform.offset = {50, 20};  // 5.0 / 2.0 before the change
    QVERIFY(r.goOnline());
    QCOMPARE(r.station->status().PanOffset(), 5.0f);
    r.unit().dropReplies(0x84, lost);
    r.offsets().zeroOffsets();
    QVERIFY(r.clock.runUntil([&] { return !r.offsets().changing(); }, 10000));
    QCOMPARE(int(r.count(0x84)), sent);
    QCOMPARE(r.commands[std::size_t(sent)], std::uint8_t(0x85));
    QCOMPARE(r.offsets().PanOffset(), 0.0f);
    QCOMPARE(r.offsets().tiltOffsetEntry(), 0.0);
    QCOMPARE(r.station->status().PanOffset(), 0.0f);
    QCOMPARE(r.station->presets().rowCount(), 32);
    QCOMPARE(r.station->readGapsText(), QString());
  }

  // The unit falls silent at a step of the change; the tabs come back within
  // the bounds of the waits: each part of the change asks its first read
  // three times, finds the unit silent and asks the rest no more.
  void silentUnitDoesNotHoldTheWindow_data() {
    QTest::addColumn<int>("silentFrom");  // the opcode whose writing silences the unit
    QTest::addColumn<int>("limitReads");
    QTest::addColumn<int>("presetReads");
    QTest::newRow("the command itself") << 0x82 << 3 << 3;
    QTest::newRow("the soft limits") << 0x81 << 3 << 3;
    QTest::newRow("the presets") << 0x40 << 4 << 3;
  }
  void silentUnitDoesNotHoldTheWindow() {
    QFETCH(int, silentFrom);
    QFETCH(int, limitReads);
    QFETCH(int, presetReads);
    StationRig r;
    QVERIFY(r.goOnline());
    bool silenced = false;
    onWritten(r.station->link(), [&](std::uint8_t op, bool poll) {
      if (poll || op != silentFrom || silenced) return;
      silenced = true;
      r.unit().faults().silent = true;
    });
    const qint64 start = r.clock.nowMs();
    r.offsets().alignToCenter();
    QVERIFY(!r.station->tabsEnabled());
    // At most four reads left unanswered (command, offsets, a limit, a
    // preset), each three times a tick and a reply timeout with a poll
    // between, and the idle tick.
    QVERIFY(r.clock.runUntil([&] { return r.station->tabsEnabled(); }, 8000));
    QVERIFY(r.clock.nowMs() - start <= 4 * (3 * (100 + 250) + 2 * 100) + 200);
    QCOMPARE(r.count(0x81), std::size_t(limitReads));
    QCOMPARE(r.count(0x40), std::size_t(presetReads));
    QCOMPARE(r.station->label2(0), QStringLiteral("Pan"));
    QVERIFY(!r.station->busy());
    // Once the unit answers again, the presets can be read in full.
    r.unit().faults().silent = false;
    r.offsets().zeroOffsets();
    QVERIFY(r.clock.runUntil([&] { return !r.offsets().changing(); }, 10000));
    QCOMPARE(r.station->presets().rowCount(), 32);
  }
};

QTEST_GUILESS_MAIN(OffsetChangeTest)
#include "tst_offset_change.moc"
