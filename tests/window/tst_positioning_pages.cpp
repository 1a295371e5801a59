// The Move To and Presets tabs end to end: spinners, moves, the preset list
// and its buttons, the offset change lock, against the simulated unit in
// virtual time.

#include "Columns.h"
#include "LedDisplay.h"
#include "ReplyFaults.h"
#include "SimUnit.h"
#include "SpinButton.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace vt;
using vt::test::WindowRig;

namespace {

// Clicks the centre of the spinner's up or down half once per step, so the widget's own hit test
// picks the direction. The number in the widget name picks the digit: in the tests below (0) steps
// by 0.01, (1) by 0.1 and (3) by 10.
void spin(const WindowRig& r, const QString& name, bool up, int times = 1) {
  auto* s = r.find<SpinButton>(name);
  for (int i = 0; i < times; ++i) QTest::mouseClick(s, Qt::LeftButton, {}, (up ? s->upRect() : s->downRect()).center());
}

double value(const WindowRig& r, const QString& name) { return r.find<LedDisplay>(name)->property("Value").toDouble(); }
QString text(const WindowRig& r, const QString& name) { return r.find<QLabel>(name)->text(); }

// Runs until the unit has heard one more frame of the opcode.
bool heard(WindowRig& r, std::uint8_t opcode) {
  // Counted on entry, so frames heard earlier do not satisfy the wait. Call this straight after
  // the action that sends; the result is false when nothing more arrives within the 1000 limit.
  const int before = r.station->simUnit().framesHeard(opcode);
  return r.clock.runUntil([&] { return r.station->simUnit().framesHeard(opcode) > before; }, 1000);
}

}  // namespace

// Each test builds its own WindowRig and simulated unit, so stored presets, offsets and positions
// do not carry over and the tests can run singly.
class PositioningPagesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void presetListShowsTheUnitsPresets() {
    WindowRig r;
    auto* list = r.find<QListWidget>(QStringLiteral("PresetList"));
    // Empty here and 32 rows after goOnline, so the rows can only come from the load.
    QCOMPARE(list->count(), 0);
    // Before the first load there is no row: the buttons naming a preset cannot act.
    for (const char* name : {"SavePreBut", "SaveCurPreBut", "AddAuxBut"})
      QVERIFY(!r.find<QPushButton>(QLatin1String(name))->isEnabled());
    QVERIFY(r.goOnline());
    QCOMPARE(list->count(), 32);
    QCOMPARE(list->item(2)->text(), QStringLiteral("   2   -90.00   -15.50   255    17    30     3"));
    QVERIFY(vt::test::keepsColumns(list));
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(text(r, QStringLiteral("Label2(8)")), QStringLiteral("Pan"));
    for (const char* name : {"SavePreBut", "SaveCurPreBut", "AddAuxBut"})
      QVERIFY(r.find<QPushButton>(QLatin1String(name))->isEnabled());

    // A click loads the editor; a double-click moves there.
    r.station->selectTab(TabPresets);
    // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and
    // not to the list widget itself.
    const QRect row2 = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.center());
    QCOMPARE(value(r, QStringLiteral("PanPreLED")), -90.0);
    QCOMPARE(value(r, QStringLiteral("TiltPreLED")), -15.5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row2.center());
    QVERIFY(heard(r, 0x32));
    // The unit keeps tenths of a degree: -90.00 becomes -900 and -15.50 becomes -155.
    QCOMPARE(r.station->simUnit().state().platform.destination, (std::array<int, 2>{-900, -155}));
  }

  // A preset the unit never answered keeps its row with "--"; the status bar
  // names it, and its "Read again" link reads the presets again.
  void presetNotReadIsNamedAndReadAgain() {
    WindowRig r;
    // Set up before goOnline, because the presets are read there. Losing three replies to the
    // request for preset 5 makes the load leave a gap, and the fault is then used up, so the later
    // read gets its answer.
    vt::test::faultReplyTo(r.station->link(), r.station->simUnit(), {0x40, 0x05}, vt::test::ReplyFault::Drop, 3);
    QVERIFY(r.goOnline());
    auto* list = r.find<QListWidget>(QStringLiteral("PresetList"));
    QCOMPARE(list->count(), 32);
    QCOMPARE(list->item(5)->text(), QStringLiteral("   5       --       --    --    --    --    --"));
    QVERIFY(vt::test::keepsColumns(list));
    auto* gaps = r.find<QLabel>(QStringLiteral("ReadGaps"));
    QVERIFY2(gaps->text().startsWith(QStringLiteral("Presets 5 not read from the unit")), qPrintable(gaps->text()));
    QVERIFY(gaps->text().contains(QStringLiteral("Read again")));
    emit gaps->linkActivated(QStringLiteral("read"));
    // This wait also ends if no read was started, so it is the checks after it that prove the gap
    // was filled.
    QVERIFY(r.clock.runUntil([&] { return r.station->tasks().running() == 0; }, 5000));
    QCOMPARE(gaps->text(), QString());
    QCOMPARE(list->count(), 32);
    QCOMPARE(list->item(5)->text().left(4), QStringLiteral("   5"));
    QVERIFY(!list->item(5)->text().contains(QStringLiteral("--")));
  }

  void editedPresetIsStoredAndItsRowReplaced() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabPresets);
    auto* list = r.find<QListWidget>(QStringLiteral("PresetList"));
    // The selected row gives the editor its starting values, 0.00 and 0.00 here, on which the sums
    // below rest: three steps of 10 down and five of 0.1 up.
    list->setCurrentRow(6);
    spin(r, QStringLiteral("PanPreBut(3)"), false, 3);  // -30.00
    spin(r, QStringLiteral("TiltPreBut(1)"), true, 5);  // 0.50
    r.click(QStringLiteral("SavePreBut"));
    QVERIFY(heard(r, 0x41));
    // The unit hearing the store comes first and the list follows later, so the new text needs a
    // wait of its own.
    QVERIFY(r.clock.runUntil([&] { return list->item(6)->text().contains(QStringLiteral("-30.00")); }, 1000));
    QCOMPARE(list->item(6)->text(), QStringLiteral("   6   -30.00     0.50     0     0     0     0"));
    // An unchanged count and selection show that the row was replaced in place, not added or
    // rebuilt with the selection lost.
    QCOMPARE(list->count(), 32);
    QCOMPARE(list->currentRow(), 6);
  }

  void clearButtonShowsWhatItDoes() {
    WindowRig r;
    QVERIFY(r.goOnline());
    auto* clear = r.find<QPushButton>(QStringLiteral("ClearPreBut"));
    QCOMPARE(clear->text(), QStringLiteral("Clear All Preset Entries To 0/0"));
    r.station->selectTab(TabPresets);
    WindowRig::expectBox();
    r.click(QStringLiteral("ClearPreBut"));
    QVERIFY(r.answer(true));
    // Read without a wait after the answer, so the busy caption and the disabled button must
    // appear as soon as the operator confirms.
    QCOMPARE(clear->text(), QStringLiteral("Clearing And Reloading Presets"));
    QVERIFY(!clear->isEnabled());
    QVERIFY(r.clock.runUntil([&] { return clear->isEnabled(); }, 10000));
    QCOMPARE(clear->text(), QStringLiteral("Clear All Preset Entries To 0/0"));
    auto* list = r.find<QListWidget>(QStringLiteral("PresetList"));
    QCOMPARE(list->count(), 32);
    // Row 2 is a telling choice: it starts at -90.00 / -15.50, so zeros here prove both the
    // clearing and the reload.
    QCOMPARE(list->item(2)->text(), QStringLiteral("   2     0.00     0.00     0     0     0     0"));
  }

  void movesSendWhatTheEntryShows() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabMoveTo);
    // The start-up's first report copied the position, 12.3 / -4.5, into the entry.
    QCOMPARE(value(r, QStringLiteral("PanDesLED")), double(12.3f));
    // The entry holds the reported float widened to double. 12.3f is about 12.3000002, which
    // QCOMPARE would not accept as equal to 12.3, hence the casts.
    QCOMPARE(value(r, QStringLiteral("TiltDesLED")), double(-4.5f));
    spin(r, QStringLiteral("PanDesBut(3)"), true);       // 22.30
    spin(r, QStringLiteral("PanDesBut(0)"), false, 35);  // 21.95
    spin(r, QStringLiteral("TiltDesBut(4)"), true);      // 90.00, the up limit
    QCOMPARE(value(r, QStringLiteral("PanDesLED")), 21.95);
    QCOMPARE(value(r, QStringLiteral("TiltDesLED")), 90.0);
    r.click(QStringLiteral("AbsoBut"));
    QVERIFY(heard(r, 0x33));
    // 21.95 degrees is 219.5 tenths, halfway between 219 and 220, and the even neighbour 220 is
    // sent; 90.00 gives 900.
    QCOMPARE(r.station->simUnit().state().platform.destination, (std::array<int, 2>{220, 900}));  // 21.95 to even
    r.find<QCheckBox>(QStringLiteral("HoldTiltCheck"))->click();
    spin(r, QStringLiteral("TiltDesBut(3)"), false);  // 80.00, held all the same
    r.click(QStringLiteral("AbsoBut"));
    QVERIFY(heard(r, 0x33));
    // With the hold checked, the tilt destination is the axis's present position, although the
    // entry reads 80.00 and would otherwise give 800.
    QCOMPARE(r.station->simUnit().state().platform.destination[1], r.station->simUnit().state().platform.position[1]);
    // These last buttons are checked only by their opcode. Each frame is awaited before the next
    // click.
    r.click(QStringLiteral("HomeBut"));
    QVERIFY(heard(r, 0x36));
    r.click(QStringLiteral("CenterBut"));
    QVERIFY(heard(r, 0x35));
    r.click(QStringLiteral("DeltaBut"));
    QVERIFY(heard(r, 0x34));
  }

  void offsetChangeLocksTheTabsUntilTheTablesAreRead() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabMoveTo);
    auto* tabs = r.find<QTabWidget>(QStringLiteral("SSTab1"));
    // Three steps of the highest digit would go past the bound, so the entry stops at 180.00.
    spin(r, QStringLiteral("PanCorBut(4)"), true, 3);  // 180.00, the bound
    QCOMPARE(value(r, QStringLiteral("PanCorLED")), 180.0);
    r.click(QStringLiteral("AlignCenBut"));
    // Checked before the clock is advanced: the lock must be in place at once, not only when the
    // unit replies.
    QVERIFY(!tabs->isEnabled());
    QCOMPARE(text(r, QStringLiteral("Label2(6)")), QStringLiteral("Reloading Tables"));
    QCOMPARE(text(r, QStringLiteral("Label2(0)")), QStringLiteral("Reinitializing"));
    QVERIFY(r.clock.runUntil([&] { return tabs->isEnabled(); }, 10000));
    QCOMPARE(text(r, QStringLiteral("Label2(6)")), QStringLiteral("Angle Offsets Adjustment"));
    QCOMPARE(text(r, QStringLiteral("Label2(0)")), QStringLiteral("Pan"));
    // 180.00 was on display before the click, so this shows that the reload overwrites the entry.
    // The value is the start position 12.3 with its sign reversed.
    QCOMPARE(value(r, QStringLiteral("PanCorLED")), double(-12.3f));  // the unit's answer
    r.click(QStringLiteral("GetAlignBut"));
    // Reading the offset only asks the unit and must not lock the tabs, unlike the change above.
    QVERIFY(tabs->isEnabled());
    QVERIFY(heard(r, 0x85));
  }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PositioningPagesTest)
#include "tst_positioning_pages.moc"
