// The analyzer's frame view under a flood of frames in virtual time: what it
// keeps on screen while following (rows moved, only new ones painted) is what
// a whole paint draws, also at the ring's bound; scrolled back it keeps
// showing the same frames while old ones go; selection follows the frames
// and copies them as text.

#include "FloodPort.h"
#include "FrameAnalyzer.h"
#include "FrameFilter.h"
#include "FrameHistory.h"
#include "FrameList.h"
#include "FrameRow.h"
#include "FrameView.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "TestSupport.h"

#include <QBackingStore>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using namespace vt;
using test::FloodPort;

namespace {

struct ViewRig {
  ManualClock clock;
  FloodPort port;
  LinkEngine link{clock};
  FrameAnalyzer analyzer{link, clock};
  FrameList list{analyzer};
  FrameView view{list};

  ViewRig() {
    link.setPort(&port);
    analyzer.setViewing(true);
    view.resize(700, 300);
    view.show();
  }
  // Bad replies, one every gapMs, each at its own time (so each row reads differently).
  void flood(int frames, int gapMs = 1) {
    for (int i = 0; i < frames; ++i) {
      port.input.append("\x06\x00\x31\x55\x03", 5);
      link.onDataArrived();
      clock.advanceMs(gapMs);
    }
    list.sync();  // what the next refresh takes in
  }
  // What is on screen now (the window's kept pixels) against a whole paint of the viewport.
  bool screenIsWholePaint() {
    QTest::qWait(1);  // the paints due
    auto* kept = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
    if (!kept) qFatal("the backing store is not an image");
    const QPoint at = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    const QImage shown = kept->copy(QRect(at, view.viewport()->size())).convertToFormat(QImage::Format_RGB32);
    const QImage whole = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == whole;
  }
  QString timeAtTop() const { return columnText(list.frame(view.topRow()), ColTime); }
};

}  // namespace

class FrameViewTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  void followingKeepsWhatAWholePaintDraws() {
    ViewRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.view));
    // Rows fill the view and then scroll under it, a few at a refresh, or more
    // than it shows; then the same with the ring full.
    auto refreshes = [&](int count, int frames) {
      for (int i = 0; i < count; ++i) {
        r.flood(frames, FrameAnalyzer::kRefreshMs / frames);
        QVERIFY(r.view.following());
        QCOMPARE(r.view.verticalScrollBar()->value(), r.view.verticalScrollBar()->maximum());
        QVERIFY2(r.screenIsWholePaint(), qPrintable(QStringLiteral("%1 rows, %2 a refresh").arg(r.list.rowCount()).arg(frames)));
      }
    };
    refreshes(20, 2);
    refreshes(2, 50);
    refreshes(5, 3);
    r.flood(int(FrameHistory::kCapacity));
    refreshes(10, 2);
    // The columns wider than the view: scrolled sideways, header and cells move together.
    QScrollBar* across = r.view.horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    across->setValue(60);
    QCOMPARE(r.view.horizontalHeader()->offset(), 60);
    QVERIFY(r.screenIsWholePaint());
    refreshes(3, 2);
    QCOMPARE(std::size_t(r.list.rowCount()), FrameHistory::kCapacity);
  }

  void scrolledBackKeepsTheSameFrames() {
    ViewRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.view));
    r.flood(3000);
    r.view.verticalScrollBar()->setValue(100);
    QVERIFY(!r.view.following());
    const QString top = r.timeAtTop();
    r.flood(5000);  // more frames, none dropped yet
    QCOMPARE(r.timeAtTop(), top);
    QVERIFY(r.screenIsWholePaint());
    r.flood(2050);  // the ring full: the oldest 50 have gone, the frame shown first is still there
    QCOMPARE(r.view.topRow(), 50);
    QCOMPARE(r.timeAtTop(), top);
    QVERIFY(r.screenIsWholePaint());
    r.flood(4, 50);
    QCOMPARE(r.timeAtTop(), top);
    QVERIFY(r.screenIsWholePaint());
    r.flood(500);  // gone too: the oldest frame left is shown first
    QCOMPARE(r.view.topRow(), 0);
    QVERIFY(r.screenIsWholePaint());

    // A filter that leaves every row in view, then none: the view is at the bottom and follows.
    FrameFilter txOnly;
    txOnly.direction = DirectionFilter::Tx;  // the flood is all received
    r.list.setFilter(txOnly);
    QCOMPARE(r.list.rowCount(), 0);
    r.list.setFilter(FrameFilter{});
    QVERIFY(r.view.following());
    QCOMPARE(r.view.verticalScrollBar()->value(), r.view.verticalScrollBar()->maximum());
    QVERIFY(r.screenIsWholePaint());

    r.view.verticalScrollBar()->setValue(0);
    QVERIFY(!r.view.following());
    r.view.verticalScrollBar()->setValue(r.view.verticalScrollBar()->maximum());
    QVERIFY(r.view.following());
    r.flood(200);
    QCOMPARE(r.view.verticalScrollBar()->value(), r.view.verticalScrollBar()->maximum());
    QVERIFY(r.screenIsWholePaint());
  }

  void selectionFollowsTheFramesAndCopies() {
    ViewRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.view));
    r.flood(9990);
    r.view.verticalScrollBar()->setValue(0);
    QWidget* vp = r.view.viewport();
    const int h = r.view.rowHeight();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(20, 20 * h + h / 2));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 22 * h + h / 2));
    QCOMPARE(r.view.selectedRows(), QList<int>({20, 21, 22}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 21 * h + h / 2));
    QCOMPARE(r.view.selectedRows(), QList<int>({20, 22}));
    const QString selected = rowLine(frameRow(r.list.frame(20)));
    QTest::keyClick(&r.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             selected + QLatin1Char('\n') + rowLine(frameRow(r.list.frame(22))) + QLatin1Char('\n'));

    r.flood(31);  // 21 rows go: the frames stay selected where they now are, one has gone
    QCOMPARE(r.view.selectedRows(), QList<int>({1}));
    QCOMPARE(r.view.selectedText().section(QLatin1Char('\n'), 0, 0), rowLine(frameRow(r.list.frame(1))));
    QCOMPARE(r.view.selectedText(), QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 1));

    QTest::keyClick(&r.view, Qt::Key_Down);  // from the frame clicked last, now row 0
    QCOMPARE(r.view.selectedRows(), QList<int>({1}));
    QTest::keyClick(&r.view, Qt::Key_End);
    QCOMPARE(r.view.selectedRows(), QList<int>({r.list.rowCount() - 1}));
    QVERIFY(r.view.following());
    QTest::keyClick(&r.view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(r.view.selectedRows().size(), r.list.rowCount());
    QVERIFY(r.screenIsWholePaint());
  }
};

QTEST_MAIN(FrameViewTest)
#include "tst_frame_view.moc"
