// The Move Mon tab renders the movement monitor: its buttons, its list with
// the newest row selected, the count and the deviations.

#include "Bytes.h"
#include "ColumnFont.h"
#include "Columns.h"
#include "MoveMonitor.h"
#include "MoveRow.h"
#include "StatusModel.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace vt;
using vt::test::WindowRig;

namespace {

QString label(const WindowRig& r, const char* name) { return r.find<QLabel>(QLatin1String(name))->text(); }

// Queues the absolute move 33 to the angles, in degrees.
void moveTo(Station& s, double pan, double tilt) {
  const std::int16_t p = encodeAngle(pan), t = encodeAngle(tilt);
  s.link().command({0x33, lowByte(p), highByte(p), lowByte(t), highByte(t)});
}

bool arrived(Station& s, WindowRig& r, float pan, float tilt) {
  return r.clock.runUntil([&] { return s.status().PanPos() == pan && s.status().TiltPos() == tilt; }, 60000);
}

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

  // The lists' font is one that draws every character at one width, found by
  // measuring, never a stand-in that only carries a monospaced name.
  void theColumnFontIsMeasuredNotNamed() {
    QFont proportional(QStringLiteral("sans-serif"));
    proportional.setStyleHint(QFont::SansSerif);
    QVERIFY(!pages::keepsColumns(proportional));
    const QFont f = pages::columnFont();
    QVERIFY(pages::keepsColumns(f));
    QCOMPARE(f.pointSizeF(), 8.25);
    const QString family = QFontInfo(f).family();
    QVERIFY2(pages::columnFontCandidates().contains(family) ||
                 family == QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(),
             qPrintable(family));
  }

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

    QVERIFY(r.goOnline());
    // Reports come in below without virtual time passing, so no poll reply mixes in.
    but->click();
    QCOMPARE(but->text(), QStringLiteral("Stop Monitor"));
    m.destinationReported(10, 5);
    m.positionReported(9.8f, 5.1f);
    m.destinationReported(20, 6);
    QCOMPARE(rows(list), QStringList(m.rows().begin(), m.rows().end()));
    QVERIFY(vt::test::keepsColumns(list));
    QVERIFY(vt::test::keepsColumns(r.find<QLabel>(QStringLiteral("MoveListHeadings"))));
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

  // Moves of the simulated unit: one that arrives shows no deviation, one cut
  // short by the next destination shows how far it got.
  void movesOfTheSimulatedUnit() {
    WindowRig r;
    Station& s = *r.station;
    QVERIFY(r.goOnline());
    r.click(QStringLiteral("MoveMonBut"));
    moveTo(s, 10, 5);
    QVERIFY(arrived(s, r, 10, 5));
    moveTo(s, 60, 20);
    QVERIFY(r.clock.runUntil([&] { return s.status().PanPos() > 20; }, 60000));
    const float panCut = s.status().PanPos(), tiltCut = s.status().TiltPos();
    moveTo(s, -20, 3);
    QVERIFY(arrived(s, r, -20, 3));
    moveTo(s, 0, 0);
    QVERIFY(r.clock.runUntil([&] { return s.moveMonitor().rowsSeen() == 4; }, 5000));

    const QStringList shown = rows(r.find<QListWidget>(QStringLiteral("MoveList")));
    QCOMPARE(shown.size(), 4);
    const QStringList first = shown[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE((QStringList{first.value(2), first.value(5)}), (QStringList{"0.0", "0.0"}));
    QCOMPARE(shown.mid(1),
             (QStringList{MoveRow(10, 10, 5, 5), MoveRow(60, panCut, 20, tiltCut), MoveRow(-20, -20, 3, 3)}));
    QVERIFY(panCut < 60 && tiltCut < 20);
    QCOMPARE(label(r, "MoveCountLabel"), QStringLiteral("4 Moves"));
    QCOMPARE(label(r, "Label6"), MaxDevText(60 - panCut));
    QCOMPARE(label(r, "Label16"), MaxDevText(20 - tiltCut));
    QCOMPARE(label(r, "Label18"), AvgDevText((60 - panCut) / 4));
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
