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

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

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

  // Copy puts the rows under their headings on the clipboard; Save As CSV
  // writes the numbers as they show, and says so when the file cannot be written.
  void copyAndSaveAsCsv() {
    WindowRig r;
    QVERIFY(r.goOnline());
    MoveMonitor& m = r.station->moveMonitor();
    m.toggleRunning();
    // The first row compares the destination reported at start-up with itself.
    m.destinationReported(10, 5);
    m.positionReported(9.8f, 5.1f);
    m.destinationReported(-120.5f, 6);
    m.destinationReported(0, 0);

    r.click(QStringLiteral("MoveCopyBut"));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral(" Pan Des  Pan Ang Pan Diff  Tilt Des Tilt Ang Tilt Diff\n") + m.rows()[0] + '\n' +
                 m.rows()[1] + '\n' + m.rows()[2] + '\n');

    QTemporaryDir dir;
    auto save = [&](const QString& path) {
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // offscreen
      r.click(QStringLiteral("MoveCsvBut"));
      QFileDialog* dialog = nullptr;
      for (auto* d : r.window->findChildren<QFileDialog*>(QStringLiteral("MoveCsvDialog")))
        if (d->isVisible()) dialog = d;
      QVERIFY(dialog);
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its Save button
    };
    save(dir.filePath(QStringLiteral("moves.csv")));
    QFile csv(dir.filePath(QStringLiteral("moves.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("Pan Des,Pan Ang,Pan Diff,Tilt Des,Tilt Ang,Tilt Diff\n"
                                       "0.0,0.0,0.0,0.0,0.0,0.0\n"
                                       "10.0,9.8,0.2,5.0,5.1,-0.1\n"
                                       "-120.5,9.8,-130.3,6.0,5.1,0.9\n"));

    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");  // the message box
    save(dir.filePath(QStringLiteral("no such folder/moves.csv")));
    QTRY_VERIFY(r.window->findChild<QMessageBox*>());
    QCOMPARE(r.window->findChild<QMessageBox*>()->windowTitle(), QStringLiteral("Could Not Save The List"));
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
