// The analyzer window's frames pane, clicked by name: a start-up decoded in
// the table, which follows the newest frames; the filter, the pause, the
// counters' reset and the export of the frames shown.

#include "DataWatch.h"
#include "FrameAnalyzer.h"
#include "FrameList.h"
#include "FrameRow.h"
#include "FrameView.h"
#include "FramesPane.h"
#include "TestSupport.h"
#include "WindowRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace vt;
using vt::test::WindowRig;

namespace {

// Drives the analyzer window over the simulated station and checks what its table, counter labels
// and exported file show. Each test builds its own rig and calls open() first, because that sets
// the window pointer through which the other helpers find their controls. Cells are read through
// the table's model, so they cover just the rows the filter and the pause let in. The link runs on
// the rig's manual clock, so a test advances it to let frames pass.
struct AnalyzerRig : WindowRig {
  DataWatch* dw = nullptr;

  bool open() {
    if (!goOnline()) return false;
    click(QStringLiteral("Command1"));
    dw = window->dataWatch();
    return dw && QTest::qWaitForWindowExposed(dw);
  }
  template <class T = QWidget>
  T* control(const QString& name) const {
    T* w = dw->findChild<T*>(name);
    // qFatal ends the program, so callers use the result unchecked; a control of another type than
    // T counts as missing too.
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  FrameView* table() const { return control<FrameView>(QStringLiteral("FrameTable")); }
  QAbstractItemModel* rows() const { return table()->model(); }
  QString cell(int row, int column) const { return rows()->index(row, column).data().toString(); }
  void press(const QString& name) const { QTest::mouseClick(control(name), Qt::LeftButton); }
  QString counter(const char* name) const { return control<QLabel>(QLatin1String(name))->text(); }
  void typeOpcodes(const QString& text) const {
    auto* box = control<QLineEdit>(QStringLiteral("FrameFilterOpcodes"));
    box->setText(text);
    // setText() does not emit editingFinished, so the signal is sent by hand to have the text
    // taken as typed.
    emit box->editingFinished();
  }
};

}  // namespace

class AnalyzerWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void startUpDecodedAndFollowed() {
    AnalyzerRig r;
    QVERIFY(r.open());
    r.clock.advanceMs(500);
    static_cast<FrameList*>(r.rows())->sync();  // what the next refresh takes in
    // No filter is set here, so the table must hold one row for each frame in the history.
    QCOMPARE(std::size_t(r.rows()->rowCount()), r.station->analyzer().history().size());
    int presets = 0, good = 0;
    for (int i = 0; i < r.rows()->rowCount(); ++i) {
      QVERIFY2(
          !r.cell(i, ColName).isEmpty() && r.cell(i, ColName) != QStringLiteral("Unknown"),
          qPrintable(
              QStringLiteral("row %1: %2").arg(i).arg(rowLine(frameRow(static_cast<FrameList*>(r.rows())->frame(i))))));
      if (r.cell(i, ColName) == QStringLiteral("Preset entry")) ++presets;
      if (r.cell(i, ColDirection) == QStringLiteral("RX")) {
        QCOMPARE(r.cell(i, ColOutcome), QStringLiteral("good"));
        ++good;
      }
    }
    QCOMPARE(presets, 32);
    const QScrollBar* bar = r.table()->verticalScrollBar();
    // Without this check the next one would prove nothing: a table too short to scroll has value 0
    // and maximum 0.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(r.station->analyzer().counters().repliesGood, quint64(good));
    QVERIFY(r.counter("PollsSent").toInt() > 0);
    QVERIFY(r.counter("RepliesGood").toInt() > 0);
    QCOMPARE(r.counter("BadLrc"), QStringLiteral("0"));
  }

  void filterPauseResetAndExport() {
    AnalyzerRig r;
    QVERIFY(r.open());
    r.typeOpcodes(QStringLiteral("31"));
    r.control<QComboBox>(QStringLiteral("FrameFilterDirection"))->setCurrentIndex(2);  // RX only
    QVERIFY(r.rows()->rowCount() > 0);
    for (int i = 0; i < r.rows()->rowCount(); ++i) {
      QCOMPARE(r.cell(i, ColDirection), QStringLiteral("RX"));
      QCOMPARE(r.cell(i, ColOpcode), QStringLiteral("31"));
    }
    r.control<QCheckBox>(QStringLiteral("HidePolls"))->setChecked(true);
    // Opcode 31 is the poll itself, so the two filters together leave no row.
    QCOMPARE(r.rows()->rowCount(), 0);
    r.typeOpcodes(QStringLiteral("not opcodes"));  // refused: the filter stays
    QCOMPARE(r.rows()->rowCount(), 0);
    // All three filters are lifted again, so that the row counts below cover every frame.
    r.typeOpcodes(QString());
    r.control<QCheckBox>(QStringLiteral("HidePolls"))->setChecked(false);
    r.control<QComboBox>(QStringLiteral("FrameFilterDirection"))->setCurrentIndex(0);

    r.control<QCheckBox>(QStringLiteral("FramePause"))->setChecked(true);
    const int shown = r.rows()->rowCount();
    r.clock.advanceMs(1000);
    QCOMPARE(r.rows()->rowCount(), shown);
    r.control<QCheckBox>(QStringLiteral("FramePause"))->setChecked(false);
    // The frames of the paused second come in on release, with no further clock advance: at least
    // 18 more rows.
    QVERIFY(r.rows()->rowCount() >= shown + 18);

    r.press(QStringLiteral("Reset"));
    r.clock.advanceMs(FrameAnalyzer::kRefreshMs);
    // The labels need one refresh period to show the reset, and a poll may go out within it, so 1
    // is accepted as well as 0.
    QVERIFY(r.counter("PollsSent").toInt() <= 1);
    QVERIFY(r.counter("RepliesGood").toInt() <= 1);

    // The export dialog does not block: the link runs on while it is open.
    // The offscreen platform says once that it cannot pass a new window's size hints on.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    r.press(QStringLiteral("ExportFrames"));
    auto* dialog = r.dw->findChild<QFileDialog*>(QStringLiteral("ExportFramesDialog"));
    QVERIFY(dialog && dialog->isVisible());
    r.clock.advanceMs(300);
    const QString path = r.dir.filePath(QStringLiteral("frames.log"));
    dialog->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One line is written per row shown; the clock stands still between the export and this count,
    // so both see the same rows.
    QCOMPARE(f.readAll().count('\n'), r.rows()->rowCount());
    QVERIFY(r.control<QLabel>(QStringLiteral("ExportStatus"))->text().contains(path));
  }
};

// Widgets need a QApplication, which the guiless main does not create.
QTEST_MAIN(AnalyzerWindowTest)
#include "tst_analyzer_window.moc"
