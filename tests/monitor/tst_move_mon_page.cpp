// The Move Mon tab renders the movement monitor: its buttons, its list with
// the newest row selected, the count and the deviations.

#include "MoveMonitor.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace vt;
using vt::test::WindowRig;

namespace {

QString label(const WindowRig& r, const char* name) { return r.find<QLabel>(QLatin1String(name))->text(); }

QStringList rows(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

class MoveMonPageTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void showsTheMonitor() {
    WindowRig r;
    MoveMonitor& m = r.station->moveMonitor();
    auto* but = r.find<QPushButton>(QStringLiteral("MoveMonBut"));
    auto* list = r.find<QListWidget>(QStringLiteral("MoveList"));
    QCOMPARE(but->text(), QStringLiteral("Start Monitor"));
    QCOMPARE(r.find<QPushButton>(QStringLiteral("MoveClearBut"))->toolTip(),
             QStringLiteral("Clears The Movement Monitor List"));
    QCOMPARE(label(r, "MoveCountLabel"), QStringLiteral("Moves"));
    QCOMPARE(label(r, "Label6"), QStringLiteral("Max Pan"));
    QVERIFY(QFontInfo(list->font()).fixedPitch());

    QVERIFY(r.goOnline());
    // Reports come in below without virtual time passing, so no poll reply mixes in.
    but->click();
    QCOMPARE(but->text(), QStringLiteral("Stop Monitor"));
    m.destinationReported(10, 5);
    m.positionReported(9.8f, 5.1f);
    m.destinationReported(20, 6);
    QCOMPARE(rows(list), QStringList(m.rows().begin(), m.rows().end()));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(label(r, "MoveCountLabel"), QStringLiteral("2 Moves"));
    QCOMPARE(label(r, "Label6"), QStringLiteral("0.20"));
    QCOMPARE(label(r, "Label16"), QStringLiteral("0.10"));
    QCOMPARE(label(r, "Label18"), QStringLiteral("0.100"));
    QCOMPARE(label(r, "Label19"), QStringLiteral("0.050"));

    r.click(QStringLiteral("MoveClearBut"));
    QCOMPARE(list->count(), 0);
    QCOMPARE(label(r, "MoveCountLabel"), QStringLiteral("2 Moves"));
    QCOMPARE(label(r, "Label6"), QStringLiteral("0.00"));
    QCOMPARE(label(r, "Label19"), QStringLiteral("0.000"));
    but->click();
    QCOMPARE(but->text(), QStringLiteral("Start Monitor"));
  }

  // At the bound the list drops its first row as the monitor does.
  void listFollowsTheBound() {
    WindowRig r;
    QVERIFY(r.goOnline());
    MoveMonitor& m = r.station->moveMonitor();
    auto* list = r.find<QListWidget>(QStringLiteral("MoveList"));
    m.toggleRunning();
    for (int i = 0; i < MoveMonitor::kMaxRows + 2; ++i) m.destinationReported(float(i), 0);
    QCOMPARE(list->count(), MoveMonitor::kMaxRows);
    QCOMPARE(list->item(0)->text(), m.rows().front());
    QCOMPARE(list->item(list->count() - 1)->text(), m.rows().back());
    QCOMPARE(list->currentRow(), MoveMonitor::kMaxRows - 1);
  }
};

QTEST_MAIN(MoveMonPageTest)
#include "tst_move_mon_page.moc"
