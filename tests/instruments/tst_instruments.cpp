// The instrument widgets driven offscreen: the LED display's value read back
// exactly and by property name, repaints only when what is shown changes,
// and the pan gauge's needles dragged with the mouse, its bands and scales.

#include "AngularGauge.h"
#include "LedDisplay.h"
#include "PanGauge.h"

#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace vt;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A widget shown and painted once, with a paint counter started after that.
template <typename W>
struct Shown {
  W widget;
  std::unique_ptr<PaintCounter> paints;
  Shown() {
    widget.resize(widget.sizeHint());
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) qFatal("window not exposed");
    QTest::qWait(20);
    paints = std::make_unique<PaintCounter>(&widget);
  }
  // Paints that arrive once pending updates have been delivered.
  int paintsAfterSettling() {
    QTest::qWait(30);
    return paints->count;
  }
  // What the window shows now, after the paints of what changed.
  QImage onScreen() {
    paintsAfterSettling();
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
};

}  // namespace

class TestInstruments : public QObject {
  Q_OBJECT

 private slots:
  void ledReadsBackExactly_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("step of a hundredth") << 0.01;
    QTest::newRow("hundredths sum") << 0.1 + 0.2;
    QTest::newRow("third") << 1.0 / 3.0;
    QTest::newRow("negative angle") << -179.99;
    QTest::newRow("single precision widened") << double(-12.3f);
    QTest::newRow("large") << 123456789.125;
    QTest::newRow("beyond the digits") << 1e300;
    QTest::newRow("smallest step") << std::numeric_limits<double>::denorm_min();
  }
  void ledReadsBackExactly() {
    QFETCH(double, value);
    LedDisplay led;
    led.setValue(value);
    QCOMPARE(led.Value(), value);
    // Read, add a step, write back: the sum of what was written, not of what is shown.
    led.setValue(led.Value() + 0.01);
    QCOMPARE(led.Value(), value + 0.01);
  }

  void ledValueIsAPropertyByName() {
    LedDisplay led;
    QSignalSpy changed(&led, &LedDisplay::ValueChanged);
    QVERIFY(led.setProperty("Value", -45.25));
    QCOMPARE(led.property("Value").toDouble(), -45.25);
    QCOMPARE(led.property("Text").toString(), QStringLiteral("-45.25"));
    QCOMPARE(changed.count(), 1);
    led.setValue(-45.25);
    QCOMPARE(changed.count(), 1);
  }

  void ledRepaintsOnlyWhenTheShownTextChanges() {
    Shown<LedDisplay> s;
    s.widget.setValue(12.34);
    QTRY_COMPARE(s.paints->count, 1);
    s.widget.setValue(12.34);  // same value
    QCOMPARE(s.paintsAfterSettling(), 1);
    s.widget.setValue(12.341);  // new value, same digits
    QCOMPARE(s.paintsAfterSettling(), 1);
    QCOMPARE(s.widget.Value(), 12.341);
    s.widget.setValue(12.35);
    QTRY_COMPARE(s.paints->count, 2);
  }

  void ledKeptPicturesFollowWhatChanged_data() {
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<QColor>("lit");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a digit changes") << 12.34 << 12.35 << QColor() << QSize();
    QTest::newRow("more digits") << 999.99 << 12345.67 << QColor() << QSize();
    QTest::newRow("fewer digits") << 12345.67 << -1.5 << QColor() << QSize();
    QTest::newRow("beyond the digits") << 0.5 << 1e300 << QColor() << QSize();
    QTest::newRow("another lit colour") << 88.88 << 88.88 << QColor(Qt::green) << QSize();
    QTest::newRow("resized") << 123.45 << 123.45 << QColor() << QSize(160, 40);
  }
  void ledKeptPicturesFollowWhatChanged() {
    // The display keeps pictures of its face and its cells: after a change
    // it must look like a display that showed the new state from the start.
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(QColor, lit);
    QFETCH(QSize, size);
    const auto apply = [&](LedDisplay& d) {
      d.setValue(after);
      if (lit.isValid()) d.setLitColor(lit);
      if (size.isValid()) d.resize(size);
    };
    Shown<LedDisplay> s;
    s.widget.setValue(before);
    s.onScreen();
    apply(s.widget);
    LedDisplay fresh;
    fresh.resize(s.widget.size());
    apply(fresh);
    QCOMPARE(s.onScreen(), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }

  // Displays share their digit pictures with displays that look the same;
  // one that differs in anything drawn must show its own.
  void ledSharesPicturesOnlyWithLookAlikes_data() {
    QTest::addColumn<QColor>("lit");
    QTest::addColumn<bool>("dimmed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("unit");
    QTest::newRow("the same look") << QColor() << false << QSize() << 3 << QString();
    QTest::newRow("another lit colour") << QColor(Qt::green) << false << QSize() << 3 << QString();
    QTest::newRow("dimmed") << QColor() << true << QSize() << 3 << QString();
    QTest::newRow("taller") << QColor() << false << QSize(150, 40) << 3 << QString();
    QTest::newRow("narrower") << QColor() << false << QSize(90, 30) << 3 << QString();
    QTest::newRow("more integer digits") << QColor() << false << QSize() << 4 << QString();
    QTest::newRow("a unit") << QColor() << false << QSize() << 3 << QStringLiteral("\u00B0");
  }
  void ledSharesPicturesOnlyWithLookAlikes() {
    QFETCH(QColor, lit);
    QFETCH(bool, dimmed);
    QFETCH(QSize, size);
    QFETCH(int, digits);
    QFETCH(QString, unit);
    const auto paintedAfter = [&](bool another) {
      LedDisplay::dropSharedPictures();
      if (another) {
        LedDisplay first;
        first.resize(first.sizeHint());
        first.setValue(-876.54);
        first.grab();
      }
      LedDisplay d;
      d.resize(d.sizeHint());
      if (lit.isValid()) d.setLitColor(lit);
      d.setDimmed(dimmed);
      if (size.isValid()) d.resize(size);
      d.setIntegerDigits(digits);
      d.setUnit(unit);
      d.setValue(-876.54);
      return d.grab().toImage();
    };
    QCOMPARE(paintedAfter(true), paintedAfter(false));
  }

  void ledShowsMoreDigitsWhenNeeded() {
    LedDisplay led;
    const int threeDigits = led.sizeHint().width();
    led.setValue(-999.99);
    QCOMPARE(led.sizeHint().width(), threeDigits);
    led.setValue(12345.5);
    QVERIFY(led.sizeHint().width() > threeDigits);
  }

  void gaugeScaleRanges() {
    AngularGauge g;
    setUpPanGauge(g);
    QCOMPARE(g.objectName(), QStringLiteral("PanGauge"));
    QCOMPARE(g.scaleMin(0), -180.0);
    QCOMPARE(g.scaleMax(0), 180.0);
    QCOMPARE(g.scaleMin(2), -90.0);
    QCOMPARE(g.scaleMax(2), 90.0);
    g.setScaleRange(0, -170, 190);
    g.setScaleLabels(0, -125, 190);
    QCOMPARE(g.scaleMin(0), -170.0);
    QCOMPARE(g.scaleMax(0), 190.0);
    QCOMPARE(g.scaleLabelFirst(0), -125.0);
    QCOMPARE(g.scaleLabelLast(0), 190.0);
    // Indices out of range change nothing and read as 0.
    g.setScaleRange(3, 1, 2);
    g.setNeedleValue(8, 5);
    g.setBandOuterExtent(-1, 5);
    QCOMPARE(g.scaleMin(3), 0.0);
    QCOMPARE(g.needleValue(8), 0.0);
    QCOMPARE(g.NeedleValues().size(), 8);
  }

  void gaugeNeedleValuesByProperty() {
    AngularGauge g;
    setUpPanGauge(g);
    QSignalSpy changed(&g, &AngularGauge::NeedleValuesChanged);
    g.setNeedleValue(0, 170);
    g.setNeedleValue(4, -1);
    const QList<double> values = g.property("NeedleValues").value<QList<double>>();
    QCOMPARE(values, (QList<double>{170, 0, 0, 0, -1, 0, 0, 0}));
    QCOMPARE(changed.count(), 2);
    g.setNeedleVisible(1, false);
    QCOMPARE(g.property("NeedlesVisible").value<QList<bool>>().at(1), false);
  }

  void bandDrawnUnlessOuterBelowInner_data() {
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("outer");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("outer above inner") << 80 << 87 << true;
    QTest::newRow("outer at inner") << 80 << 80 << true;
    QTest::newRow("outer just below inner") << 80 << 79 << false;
    QTest::newRow("outer far below") << 80 << 0 << false;
  }
  void bandDrawnUnlessOuterBelowInner() {
    QFETCH(int, inner);
    QFETCH(int, outer);
    QFETCH(bool, drawn);
    AngularGauge g;
    g.setBandInnerExtent(6, inner);
    g.setBandOuterExtent(6, outer);
    QCOMPARE(g.bandInnerExtent(6), inner);
    QCOMPARE(g.bandOuterExtent(6), outer);
    QCOMPARE(g.bandDrawn(6), drawn);
    QCOMPARE(g.property("BandsDrawn").value<QList<bool>>().at(6), drawn);
  }

  void hiddenBandIsNotPainted() {
    // Band 6 alone, across the top of the dial: hidden, its pixels are the face's.
    Shown<AngularGauge> s;
    AngularGauge& g = s.widget;
    setUpPanGauge(g);
    for (int n = 0; n < AngularGauge::kNeedles; ++n) g.setNeedleVisible(n, false);
    g.setBandRange(6, -40, 40);
    // Between two ticks, in the middle of the band's ring.
    const double radius = g.width() / 2.0 - 2;
    const QPoint inBand = dial::pointAt(QRectF(g.rect()).center(), radius * 0.835, 7.5).toPoint();
    const QColor shown = g.grab().toImage().pixelColor(inBand);
    g.setBandOuterExtent(6, g.bandInnerExtent(6) - 1);
    const QColor hidden = g.grab().toImage().pixelColor(inBand);
    QVERIFY2(shown.blue() > shown.red() + 60, qPrintable(shown.name()));
    QVERIFY2(hidden.blue() < hidden.red() + 30, qPrintable(hidden.name()));
  }

  void gaugeRepaintsOnlyWhenShownValuesChange() {
    Shown<AngularGauge> s;
    AngularGauge& g = s.widget;
    setUpPanGauge(g);
    QTRY_VERIFY(s.paints->count >= 1);
    const int base = s.paintsAfterSettling();
    g.setNeedleValue(0, 20);
    QTRY_COMPARE(s.paints->count, base + 1);
    g.setNeedleValue(0, 20);   // unchanged
    g.setNeedleValue(0, 500);  // pinned at the end: moves
    QTRY_COMPARE(s.paints->count, base + 2);
    g.setNeedleValue(0, 600);  // still pinned at the end
    g.setNeedleVisible(1, false);
    const int hiddenOnce = s.paintsAfterSettling();
    QCOMPARE(hiddenOnce, base + 3);
    g.setNeedleValue(1, 33);  // hidden needle
    g.setBandOuterExtent(6, g.bandInnerExtent(6) - 1);
    const int bandHidden = s.paintsAfterSettling();
    QCOMPARE(bandHidden, hiddenOnce + 1);
    g.setBandRange(6, 10, 20);                          // hidden band
    g.setBandOuterExtent(6, g.bandInnerExtent(6) - 2);  // stays hidden
    QCOMPARE(s.paintsAfterSettling(), bandHidden);
  }

  void gaugePaintedPieceByPieceLooksPaintedWhole_data() {
    QTest::addColumn<int>("what");  // 0: a needle, 1: a live band's range
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<double>>("steps");
    QTest::newRow("pan needle a degree at a time") << 0 << 0 << QList<double>{10, 11, 12, 13};
    QTest::newRow("pan needle across the hub's side") << 0 << 0 << QList<double>{-170, 170, 0, 180};
    QTest::newRow("tilt needle through the centre") << 0 << 4 << QList<double>{-90, 90, 0, -45};
    QTest::newRow("pan travel band grows and shrinks") << 1 << 6 << QList<double>{20, 21, 60, 5};
    QTest::newRow("pan travel band passes its other end") << 1 << 6 << QList<double>{-30, -10, 0, 30, -120};
    QTest::newRow("tilt travel band") << 1 << 7 << QList<double>{-80, 40, 41, -20};
  }
  void gaugePaintedPieceByPieceLooksPaintedWhole() {
    // A moved needle or the moved end of a live band is painted again only
    // where it changed, and needles are kept as pictures: what the window
    // shows must still be what a new gauge in the same state shows.
    QFETCH(int, what);
    QFETCH(int, index);
    QFETCH(QList<double>, steps);
    const auto prepare = [](AngularGauge& g) {
      setUpPanGauge(g);
      for (int n = 0; n < AngularGauge::kNeedles; ++n) g.setNeedleValue(n, n < 4 ? -40 + 25 * n : -50 + 30 * (n - 4));
      g.setBandRange(6, 0, 15);
      g.setBandRange(7, 0, 15);
    };
    const auto step = [what, index](AngularGauge& g, double v) {
      if (what == 0)
        g.setNeedleValue(index, v);
      else
        g.setBandRange(index, 15, v);
    };
    Shown<AngularGauge> s;
    prepare(s.widget);
    s.onScreen();
    for (qsizetype i = 0; i < steps.size(); ++i) {
      step(s.widget, steps[i]);
      AngularGauge fresh;
      fresh.resize(s.widget.size());
      prepare(fresh);
      step(fresh, steps[i]);
      QCOMPARE(s.onScreen(), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
  }

  void draggingANeedleReportsTheValueUnderThePointer_data() {
    QTest::addColumn<int>("needle");
    QTest::addColumn<double>("clockDeg");
    QTest::addColumn<double>("value");
    QTest::newRow("pan upper limit to three o'clock") << 2 << 90.0 << 90.0;
    QTest::newRow("pan lower limit to nine o'clock") << 1 << 270.0 << -90.0;
    QTest::newRow("tilt upper limit to one o'clock") << 6 << 30.0 << 60.0;
    QTest::newRow("tilt lower limit past six, pinned") << 5 << 200.0 << -90.0;
  }
  void draggingANeedleReportsTheValueUnderThePointer() {
    QFETCH(int, needle);
    QFETCH(double, clockDeg);
    QFETCH(double, value);
    Shown<AngularGauge> s;
    AngularGauge& g = s.widget;
    setUpPanGauge(g);
    for (int n = 0; n < 8; ++n) g.setNeedleValue(n, n < 4 ? -45 * n : 10 * (n - 4));
    QSignalSpy moved(&g, &AngularGauge::needleMoved);

    const QPointF c = QRectF(g.rect()).center();
    const QPointF grip = c + (g.needleTip(needle) - c) * 0.9;
    const double reach = QLineF(c, grip).length();
    const QPointF target = dial::pointAt(c, reach, clockDeg);
    QTest::mousePress(&g, Qt::LeftButton, {}, grip.toPoint());
    QCOMPARE(moved.count(), 0);
    QTest::mouseMove(&g, target.toPoint());
    QCOMPARE(moved.count(), 0);  // raised when the needle is let go
    QTest::mouseRelease(&g, Qt::LeftButton, {}, target.toPoint());

    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved[0][0].toInt(), needle);
    const double got = moved[0][1].toDouble();
    QVERIFY2(qAbs(got - value) < 1.0, qPrintable(QString::number(got)));
    QCOMPARE(g.needleValue(needle), got);
  }

  void needlesThatCannotBeDraggedStay() {
    Shown<AngularGauge> s;
    AngularGauge& g = s.widget;
    setUpPanGauge(g);
    g.setNeedleDraggable(0, false);
    g.setNeedleVisible(2, false);  // hidden needles cannot be grabbed either
    g.setNeedleValue(1, -90);
    g.setNeedleValue(3, 90);
    QSignalSpy moved(&g, &AngularGauge::needleMoved);
    const QPoint tip = g.needleTip(0).toPoint() + QPoint(0, 4);
    QTest::mousePress(&g, Qt::LeftButton, {}, tip);
    QTest::mouseMove(&g, tip + QPoint(60, 10));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, tip + QPoint(60, 10));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(g.needleValue(0), 0.0);
    // A press and release without a move is no drag.
    g.setNeedleDraggable(0, true);
    QTest::mouseClick(&g, Qt::LeftButton, {}, tip);
    QCOMPARE(moved.count(), 0);
  }

  void gaugeDrawnAtTheRatioItIsPaintedAt() {
    // The gauge keeps pictures of its face and scales. Painted at 1x first, a
    // later paint at 2x must draw them anew at 2x, not blow up the 1x ones:
    // then edges (ticks, labels, rim) have detail within 2x2 pixel blocks,
    // where a blown-up picture has each block of one colour.
    AngularGauge g;
    setUpPanGauge(g);
    g.resize(200, 200);
    for (int n = 0; n < AngularGauge::kNeedles; ++n) g.setNeedleVisible(n, false);
    auto picture = [&g](int ratio) {
      QPixmap pm(g.size() * ratio);
      pm.setDevicePixelRatio(ratio);
      g.render(&pm);
      return pm.toImage();
    };
    picture(1);
    const QImage img = picture(2);
    int detailed = 0;
    for (int y = 0; y + 1 < img.height(); y += 2)
      for (int x = 0; x + 1 < img.width(); x += 2) {
        const QRgb c = img.pixel(x, y);
        if (img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c || img.pixel(x + 1, y + 1) != c) ++detailed;
      }
    QVERIFY2(detailed > 1000, qPrintable(QString::number(detailed)));
  }
};

QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
