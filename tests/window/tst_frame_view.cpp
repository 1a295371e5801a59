// The analyzer's frame view under a flood of frames in virtual time: what it
// keeps on screen while following (rows moved, only new ones painted) is what
// a whole paint draws, also at the ring's bound; scrolled back it keeps
// showing the same frames while old ones go; selection follows the frames
// and copies them as text. A cell kept as a picture gives the very pixels
// its drawing gives, and so does the counters' group box kept as a picture.

#include "FloodPort.h"
#include "FrameAnalyzer.h"
#include "FrameFilter.h"
#include "FrameHistory.h"
#include "FrameList.h"
#include "FrameRow.h"
#include "FrameView.h"
#include "FrameViewCells.h"
#include "FramesPaneCounters.h"
#include "LinkEngine.h"
#include "ManualClock.h"
#include "TestSupport.h"

#include <QBackingStore>
#include <QClipboard>
#include <QFontDatabase>
#include <QPainter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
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

  void cellPicturesGiveThePixelsOfTheDrawing_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("rgb32") << QImage::Format_RGB32 << 1.0 << QColor(Qt::white) << true;
    QTest::newRow("argb32 premultiplied, selected") << QImage::Format_ARGB32_Premultiplied << 1.0 << QColor(48, 140, 198)
                                                    << true;
    QTest::newRow("scaled twice") << QImage::Format_RGB32 << 2.0 << QColor(Qt::white) << false;
    QTest::newRow("translucent background") << QImage::Format_ARGB32_Premultiplied << 1.0 << QColor(255, 255, 255, 128)
                                            << false;
  }
  void cellPicturesGiveThePixelsOfTheDrawing() {
    QFETCH(QImage::Format, format);
    QFETCH(qreal, scale);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const FixedGlyphs glyphs(font);
    const qreal advance = glyphs.advance() > 0 ? glyphs.advance() : 7.3;
    // Texts of the columns, one with a character drawn the slow way, each
    // starting at its own fraction of a pixel, as right-aligned texts do.
    const QStringList texts{QStringLiteral("Poll reply"), QStringLiteral("pan 12.30 tilt -4.50 · moving CW"),
                            QStringLiteral("7.0"), QStringLiteral("zoom \u2192 far")};
    auto paint = [&](CellPictures* pictures) {
      QImage image(QSize(560, 90) * scale, format);
      image.setDevicePixelRatio(scale);
      image.fill(background);
      QPainter p(&image);
      p.setFont(font);
      p.setPen(QColor(20, 20, 20));
      for (int i = 0; i < 12; ++i) {
        const int t = i % int(texts.size());
        const QString& text = texts[t];
        const QRect cell(3 + (i % 2) * 280, 1 + (i / 2) * 14, 270, 13);
        const QPointF at(cell.right() - 3 - qreal(text.size()) * advance - 0.3 * t, cell.top() + 10);
        auto draw = [&](QPainter& q) { glyphs.draw(q, at, text); };
        if (pictures)
          pictures->paint(p, t, cell, background, text, draw);
        else
          draw(p);
      }
      return image;
    };
    const QImage drawn = paint(nullptr);
    CellPictures pictures;
    // Seen once (drawn), twice (a picture made and copied), then copied.
    for (int pass = 0; pass < 3; ++pass) QCOMPARE(paint(&pictures), drawn);
    QCOMPARE(pictures.pictures() > 0, kept);
  }

  void keptGroupBoxPaintsAsAGroupBox() {
    // Two windows alike but for the group box; a count changes in each.
    auto window = [](QGroupBox* box) {
      auto w = std::make_unique<QWidget>();
      auto* grid = new QGridLayout(box);
      auto* value = new QLabel(QStringLiteral("0"));
      value->setObjectName(QStringLiteral("value"));
      grid->addWidget(new QLabel(QStringLiteral("Polls sent")), 0, 0);
      grid->addWidget(value, 0, 1);
      auto* layout = new QGridLayout(w.get());
      layout->setSizeConstraint(QLayout::SetNoConstraint);
      layout->addWidget(box, 0, 0);
      w->resize(300, 120);
      w->show();
      return w;
    };
    auto* box = new KeptGroupBox(QStringLiteral("Link Counters"));
    const auto kept = window(box);
    const auto plain = window(new QGroupBox(QStringLiteral("Link Counters")));
    QVERIFY(QTest::qWaitForWindowExposed(kept.get()));
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    auto shown = [](QWidget* w) {
      auto* image = dynamic_cast<QImage*>(w->backingStore()->paintDevice());
      if (!image) qFatal("the backing store is not an image");
      return image->copy(w->rect()).convertToFormat(QImage::Format_RGB32);
    };
    for (const char* count : {"12", "12345", "7"}) {
      for (QWidget* w : {kept.get(), plain.get()}) w->findChild<QLabel*>(QStringLiteral("value"))->setText(QLatin1String(count));
      QTest::qWait(5);
      QVERIFY(box->keeps());
      QCOMPARE(shown(kept.get()), shown(plain.get()));
    }
  }
};

QTEST_MAIN(FrameViewTest)
#include "tst_frame_view.moc"
