// The Tours tab against the simulated unit in virtual time: what it shows
// of the loaded tour, the running lock and Stop, a tour selected and an
// entry deleted by the mouse, and the insert message shown without blocking.

#include "Columns.h"
#include "SimUnit.h"
#include "TestSupport.h"
#include "TourEditor.h"
#include "TourRunner.h"
#include "WindowRig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

using namespace vt;
using vt::test::WindowRig;

namespace {

// Row texts from top to bottom, so a whole list can be compared with the editor's rows in one
// step.
QStringList items(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// Sends a plain click before the double-click, so the row is already current when the double-click
// arrives. The row must exist, since its item gives the place to click.
void doubleClickRow(QListWidget* l, int row) {
  const QPoint at = l->visualItemRect(l->item(row)).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

// Waits until the link's queue is empty and no task is running; either alone could hold while the
// other still has work. The further 60 ms pass in both cases, but the result tells only whether
// the wait succeeded within its limit.
bool settle(WindowRig& r) {
  const bool done = r.clock.runUntil(
      [&] { return r.station->link().queuedOwners() == 0 && r.station->tasks().running() == 0; }, 10000);
  r.clock.advanceMs(60);
  return done;
}

// The widgets that must be disabled while a tour runs and enabled again afterwards. ExecScriptBut
// is left out because it stays enabled and only changes its caption.
const QStringList kLocked{QStringLiteral("ScriptList"),     QStringLiteral("ScriptPreList"),
                          QStringLiteral("ClearScriptBut"), QStringLiteral("TourSel(0)"),
                          QStringLiteral("TourSel(1)"),     QStringLiteral("TourSel(2)")};

}  // namespace

// Every test goes online with its own simulated unit, whose first tour has three entries and whose
// second is empty; the row numbers below depend on that.
class ToursPageTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void showsTheLoadedTour() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabTours);
    auto* list = r.find<QListWidget>(QStringLiteral("ScriptList"));
    // First the view against the editor's own rows, then fixed texts, so a mistake shared by both
    // is still noticed.
    QCOMPARE(items(list), r.station->tours().rows());
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral(" 0   Pre  1    5 Secs   0     N "));
    QVERIFY(vt::test::keepsColumns(list));
    QVERIFY(r.find<QAbstractButton>(QStringLiteral("TourSel(0)"))->isChecked());
    QVERIFY(r.find<QAbstractButton>(QStringLiteral("Option1(0)"))->isChecked());
    QVERIFY(r.find<QAbstractButton>(QStringLiteral("CamSel(0)"))->isChecked());
    // Tours are counted from 0 in the widget names and from 1 in the captions: TourSel(0) goes
    // with "Tour 1".
    QCOMPARE(r.find<QPushButton>(QStringLiteral("ExecScriptBut"))->text(), QStringLiteral("Execute Tour 1"));
    QCOMPARE(r.find<QPushButton>(QStringLiteral("ClearScriptBut"))->text(), QStringLiteral("Clear Tour 1"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label23"))->text(), QStringLiteral("3"));
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(22)"))->text(), QStringLiteral("Dwell 1 Sec"));
    // 15 checks the plural, "Secs", against the "1 Sec" shown before, and that the bar's value
    // reaches the editor.
    r.find<QScrollBar>(QStringLiteral("WaitScroll"))->setValue(15);
    QCOMPARE(r.find<QLabel>(QStringLiteral("Label2(22)"))->text(), QStringLiteral("Dwell 15 Secs"));
    QCOMPARE(r.station->tours().dwell(), 15);
  }

  void runningLocksTheEditorUntilStop() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabTours);
    auto* exec = r.find<QPushButton>(QStringLiteral("ExecScriptBut"));
    r.click(QStringLiteral("ExecScriptBut"));
    // The tour counts as running only some time after the click, so the lock is checked after this
    // wait.
    QVERIFY(r.clock.runUntil([&] { return r.station->tourRunner().TourRunning(); }, 2000));
    QCOMPARE(exec->text(), QStringLiteral("Executing Tour 1"));
    QVERIFY(exec->isEnabled());
    for (const QString& name : kLocked) QVERIFY2(!r.find(name)->isEnabled(), qPrintable(name));
    r.clock.advanceMs(3000);
    r.click(QStringLiteral("StopBut"));
    // The clock is not advanced after Stop, so the caption and the lock must go back at once,
    // without waiting for a report.
    QCOMPARE(exec->text(), QStringLiteral("Execute Tour 1"));
    for (const QString& name : kLocked) QVERIFY2(r.find(name)->isEnabled(), qPrintable(name));
    QCOMPARE(r.find<QListWidget>(QStringLiteral("ScriptList"))->currentRow(), 0);
  }

  // Each move's destination report shows the entry the tour is at; a tour
  // the unit ends by itself (its entries gone) returns the tab to idle.
  void runningTourShowsItsEntryAndEndsWithTheUnit() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabTours);
    auto* list = r.find<QListWidget>(QStringLiteral("ScriptList"));
    auto* exec = r.find<QPushButton>(QStringLiteral("ExecScriptBut"));
    // Collects the rows that have a background of their own; a row without one returns an invalid
    // QVariant. Comparing the whole list also fails when an old row stays lit beside the new one.
    const auto lit = [list] {
      QList<int> rows;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::BackgroundRole).isValid()) rows << i;
      return rows;
    };
    QVERIFY(lit().isEmpty());
    r.click(QStringLiteral("ExecScriptBut"));
    QVERIFY(r.clock.runUntil([&] { return lit() == QList<int>{0}; }, 3000));
    QCOMPARE(r.station->tourRunner().currentEntry(), 0);
    // The limit leaves room for the 5 second dwell of entry 0 and the move that follows it.
    QVERIFY(r.clock.runUntil([&] { return lit() == QList<int>{1}; }, 30000));  // after the first dwell
    // The unit's own step must agree with the lit row, so the display is not merely counting by
    // itself.
    QCOMPARE(r.station->simUnit().state().tours.progress.step, std::size_t(1));
    QVERIFY(r.clock.runUntil([&] { return lit() == QList<int>{2}; }, 30000));

    // The entries are removed inside the unit, with no command from the station, which can
    // therefore learn of the end only from what the unit reports.
    r.station->simUnit().state().tours.entries[0].clear();  // the unit has nothing left to run
    QVERIFY(r.clock.runUntil([&] { return !r.station->tourRunner().TourRunning(); }, 3000));
    QCOMPARE(exec->text(), QStringLiteral("Execute Tour 1"));
    for (const QString& name : kLocked) QVERIFY2(r.find(name)->isEnabled(), qPrintable(name));
    QVERIFY(lit().isEmpty());
  }

  void tourSelectedAndEntryDeletedByTheMouse() {
    WindowRig r;
    QVERIFY(r.goOnline());
    r.station->selectTab(TabTours);
    auto* list = r.find<QListWidget>(QStringLiteral("ScriptList"));
    r.click(QStringLiteral("TourSel(1)"));
    // Selecting a tour reads it from the unit, so the list is compared only once that traffic has
    // ended.
    QVERIFY(settle(r));
    QCOMPARE(list->count(), 0);
    QCOMPARE(r.find<QPushButton>(QStringLiteral("ClearScriptBut"))->text(), QStringLiteral("Clear Tour 2"));
    QCOMPARE(r.find<QPushButton>(QStringLiteral("ExecScriptBut"))->text(), QStringLiteral("Execute Tour 2"));
    r.click(QStringLiteral("TourSel(0)"));
    QVERIFY(settle(r));
    QCOMPARE(list->count(), 3);
    // mid(2) drops the two-character step number, which changes when the entry moves up from 2 to
    // 1; the rest must stay the same.
    const QString last = list->item(2)->text().mid(2);
    WindowRig::expectBox();
    doubleClickRow(list, 1);
    QVERIFY(r.answer(true));
    QVERIFY(settle(r));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text().mid(2), last);  // the last entry moved up one step
    // The unit's own copy must have shrunk too, not only the list on the tab.
    QCOMPARE(r.station->simUnit().state().tours.entries[0].size(), std::size_t(2));
  }

  void insertWithoutAnEntryShowsTheMessage() {
    WindowRig r;
    QVERIFY(r.goOnline());
    // Two rows are put straight into the picker, so the count checked below does not depend on the
    // unit's presets.
    r.station->tours().refreshPicker({QStringLiteral("   0"), QStringLiteral("   1")});
    r.find<QAbstractButton>(QStringLiteral("Option1(1)"))->click();
    auto* picker = r.find<QListWidget>(QStringLiteral("ScriptPreList"));
    QCOMPARE(picker->count(), 2);
    // Noted before the double-click, so the comparison at the end proves that no such frame was
    // sent.
    const int heard = r.station->simUnit().framesHeard(0x53);
    // Needed because init makes any warning a failure. It also demands that the message appears:
    // Qt Test fails the test if it does not.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // offscreen
    doubleClickRow(picker, 1);
    // Reaching this line with the box open shows that it does not block; a modal exec would have
    // kept doubleClickRow from returning.
    QMessageBox* box = r.window->findChild<QMessageBox*>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Could Not Insert Into Tour"));
    QCOMPARE(box->text(), QStringLiteral("You must select a position in the tour list to insert."));
    QVERIFY(settle(r));  // the link runs on while the box is open
    // Compared only after settling, so a frame still waiting in the queue would have been counted.
    QCOMPARE(r.station->simUnit().framesHeard(0x53), heard);
  }
};

QTEST_MAIN(ToursPageTest)
#include "tst_tours_page.moc"
