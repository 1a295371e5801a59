// The dial's arithmetic, the digit shapes and the LED display's text, as
// tables: where values stand, what a pointer reads, where ticks go, which
// needle a point touches, how much of a pixel a band covers.

#include "DialGeometry.h"
#include "LedDisplay.h"
#include "RingSector.h"
#include "SevenSegment.h"

#include <QtTest>

using namespace vt;
using dial::ScaleArc;

namespace {

// The fields run value at the start, value at the end, start angle, signed sweep, with angles in
// degrees clockwise from twelve. Here angle = 180 + (value + 180), so 0 lands on 360.
const ScaleArc kPan{-180, 180, 180, 360};  // whole turn, zero at twelve, clockwise
// The negative sweep makes the angle fall as the value rises: angle = 180 - (value + 90), so -90
// is at 180, 0 at 90 and 90 at 0.
const ScaleArc kTilt{-90, 90, 180, -180};  // right half, up is anticlockwise

}  // namespace

// Qt Test runs each private slot as a test, and one with a partner named with _data once per row
// of that table. Renaming one of a pair means renaming both, and each QFETCH variable must match
// its column's name and type.
class TestDialGeometry : public QObject {
  Q_OBJECT

 private slots:
  void angleOfValue_data() {
    QTest::addColumn<ScaleArc>("arc");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("angle");
    QTest::newRow("pan zero at twelve") << kPan << 0.0 << 360.0;
    QTest::newRow("pan +90 at three") << kPan << 90.0 << 450.0;
    QTest::newRow("pan -90 at nine") << kPan << -90.0 << 270.0;
    QTest::newRow("pan min at six") << kPan << -180.0 << 180.0;
    // The value is held to the range before it is mapped: 250 becomes 180, giving 180 + 360 = 540.
    // Angles past a full turn are kept as they are, not brought back below 360.
    QTest::newRow("pan beyond max pinned") << kPan << 250.0 << 540.0;
    QTest::newRow("tilt zero at three") << kTilt << 0.0 << 90.0;
    QTest::newRow("tilt up at twelve") << kTilt << 90.0 << 0.0;
    QTest::newRow("tilt down at six") << kTilt << -90.0 << 180.0;
    QTest::newRow("tilt below min pinned") << kTilt << -120.0 << 180.0;
    // With equal ends the value's share of the range would be a division by zero, so the start
    // angle is the expected answer whatever the value.
    QTest::newRow("empty range at start") << ScaleArc{5, 5, 30, 90} << 7.0 << 30.0;
    QTest::newRow("nan at start") << kTilt << qQNaN() << 180.0;
  }
  void angleOfValue() {
    QFETCH(ScaleArc, arc);
    QFETCH(double, value);
    QFETCH(double, angle);
    QCOMPARE(dial::angleOf(arc, value), angle);
  }

  void valueAtAngle_data() {
    QTest::addColumn<ScaleArc>("arc");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("value");
    QTest::newRow("pan twelve") << kPan << 0.0 << 0.0;
    QTest::newRow("pan three") << kPan << 90.0 << 90.0;
    // The reading counts from the start of the arc: 350 lies 170 past 180, and -180 + 170 = -10.
    QTest::newRow("pan just left of twelve") << kPan << 350.0 << -10.0;
    // On a whole turn 180 degrees is both ends of the scale, so one must be chosen, and the
    // minimum is.
    QTest::newRow("pan seam reads as min") << kPan << 180.0 << -180.0;
    QTest::newRow("pan angle beyond a turn") << kPan << 405.0 << 45.0;
    QTest::newRow("pan negative angle") << kPan << -45.0 << -45.0;
    // Twelve o'clock is half a turn past the start, so the value is -170 + 180 = 10, which shows
    // that zero need not stand at twelve.
    QTest::newRow("offset pan scale") << ScaleArc{-170, 190, 180, 360} << 0.0 << 10.0;
    QTest::newRow("tilt three") << kTilt << 90.0 << 0.0;
    QTest::newRow("tilt half up") << kTilt << 45.0 << 45.0;
    // The tilt arc leaves the left half empty, and a pointer there reads as the nearer end: 300 is
    // 60 degrees from the top and 120 from the bottom, so it gives 90.
    QTest::newRow("tilt gap near top") << kTilt << 300.0 << 90.0;
    QTest::newRow("tilt gap near bottom") << kTilt << 240.0 << -90.0;
  }
  void valueAtAngle() {
    QFETCH(ScaleArc, arc);
    QFETCH(double, angle);
    QFETCH(double, value);
    QCOMPARE(dial::valueAt(arc, angle), value);
  }

  void pointsAndAnglesAgree_data() {
    QTest::addColumn<double>("angle");
    // The round trip below compares angles without wrapping them, so the rows stay from 0 up to
    // but not including 360.
    for (double a : {0.0, 30.0, 90.0, 179.5, 180.0, 270.0, 359.0}) QTest::addRow("%g", a) << a;
  }
  void pointsAndAnglesAgree() {
    QFETCH(double, angle);
    const QPointF c(100, 80);
    const QPointF p = dial::pointAt(c, 50, angle);
    QVERIFY(qAbs(dial::clockAngle(c, p) - angle) < 1e-9);
    QVERIFY(qAbs(QLineF(c, p).length() - 50) < 1e-9);
  }

  void twelveIsUpAndThreeIsRight() {
    // Widget coordinates grow downwards, so up is negative y. Rounding to whole points drops the
    // tiny remainder that sine and cosine leave.
    QCOMPARE(dial::pointAt({0, 0}, 10, 0).toPoint(), QPoint(0, -10));
    QCOMPARE(dial::pointAt({0, 0}, 10, 90).toPoint(), QPoint(10, 0));
  }

  void stepsAndTicks_data() {
    QTest::addColumn<QList<double>>("got");
    QTest::addColumn<QList<double>>("want");
    QTest::newRow("pan labels") << dial::steps(-135, 180, 45) << QList<double>{-135, -90, -45, 0, 45, 90, 135, 180};
    QTest::newRow("offset pan labels") << dial::steps(-125, 190, 45)
                                       << QList<double>{-125, -80, -35, 10, 55, 100, 145, 190};
    QTest::newRow("last off the grid") << dial::steps(0, 10, 4) << QList<double>{0, 4, 8};
    // Three steps of 0.1 come to slightly more than 0.3 in floating point, so a strict comparison
    // with the end would lose the last label.
    QTest::newRow("fractional step keeps last")
        << dial::steps(0, 0.3, 0.1) << QList<double>{0, 0.1, 0.2, 0.30000000000000004};
    QTest::newRow("single label") << dial::steps(5, 5, 10) << QList<double>{5};
    QTest::newRow("no step") << dial::steps(0, 10, 0) << QList<double>{};
    QTest::newRow("reversed") << dial::steps(10, 0, 1) << QList<double>{};
    // The third argument anchors the grid, which extends both ways from it: -125 - 3 * 15 = -170
    // and -125 + 21 * 15 = 190, so ticks fall on the labels and on both ends.
    QTest::newRow("minor ticks through the labels")
        << dial::minorTicks(-170, 190, -125, 15)
        << QList<double>{-170, -155, -140, -125, -110, -95, -80, -65, -50, -35, -20, -5, 10,
                         25,   40,   55,   70,   85,   100, 115, 130, 145, 160, 175, 190};
    QTest::newRow("minor ticks, no step") << dial::minorTicks(0, 10, 0, 0) << QList<double>{};
  }
  void stepsAndTicks() {
    QFETCH(QList<double>, got);
    QFETCH(QList<double>, want);
    QCOMPARE(got, want);
  }

  void needleHit_data() {
    // Three needles from radius 10 to 50 about (0, 0): at twelve, at three,
    // and a second one at three that cannot be grabbed.
    QTest::addColumn<QPointF>("point");
    // The expected result is an index into the needle list, or -1 when no needle that can be
    // grabbed is within the tolerance of 5.
    QTest::addColumn<int>("needle");
    QTest::newRow("on the twelve needle") << QPointF(0, -30) << 0;
    QTest::newRow("beside it within tolerance") << QPointF(4, -30) << 0;
    QTest::newRow("beside it beyond tolerance") << QPointF(7, -30) << -1;
    // A needle counts only between its two radii: this point is in line with the needle but 8
    // beyond the tip at 50, more than the tolerance.
    QTest::newRow("beyond its tip") << QPointF(0, -58) << -1;
    QTest::newRow("inside its root") << QPointF(0, -2) << -1;
    // The point is 2 away from needles 1 and 2, which coincide. The later one would win the tie,
    // but it cannot be grabbed, so 1 is expected.
    QTest::newRow("nearer the three needle") << QPointF(30, -2) << 1;
    QTest::newRow("between, nearer twelve") << QPointF(3, -12) << 0;
  }
  void needleHit() {
    QFETCH(QPointF, point);
    QFETCH(int, needle);
    const QList<dial::NeedleStroke> needles{{0, 10, 50, true}, {90, 10, 50, true}, {90, 10, 50, false}};
    QCOMPARE(dial::needleAt({0, 0}, needles, point, 5), needle);
  }

  // At equal distance the last needle in the list must win.
  void coincidentNeedlesTopmostWins() {
    const QList<dial::NeedleStroke> needles{{45, 0, 50, true}, {45, 0, 50, true}, {45, 0, 50, true}};
    QCOMPARE(dial::needleAt({0, 0}, needles, dial::pointAt({0, 0}, 20, 45), 5), 2);
  }

  void segmentsOfCharacters_data() {
    QTest::addColumn<QChar>("c");
    // Bit 0 is segment a and bit 6 is g, the same order as the outlines. For example 2 lights a,
    // b, d, e and g: 1 + 2 + 8 + 16 + 64 = 0x5B.
    QTest::addColumn<int>("bits");
    QTest::newRow("0") << QChar('0') << 0x3F;
    QTest::newRow("1") << QChar('1') << 0x06;
    QTest::newRow("2") << QChar('2') << 0x5B;
    QTest::newRow("4") << QChar('4') << 0x66;
    QTest::newRow("7") << QChar('7') << 0x07;
    QTest::newRow("8") << QChar('8') << 0x7F;
    QTest::newRow("9") << QChar('9') << 0x6F;
    QTest::newRow("minus") << QChar('-') << 0x40;
    QTest::newRow("blank") << QChar(' ') << 0x00;
    QTest::newRow("other") << QChar('x') << 0x00;
  }
  void segmentsOfCharacters() {
    QFETCH(QChar, c);
    QFETCH(int, bits);
    QCOMPARE(int(segments::litSegments(c)), bits);
  }

  void segmentsStayInTheirCell() {
    const QRectF cell(10, 20, 30, 50);
    const QList<QPolygonF> segs = segments::outlines(cell, 5, 0);
    QCOMPARE(segs.size(), 7);
    for (const QPolygonF& s : segs) QVERIFY(cell.contains(s.boundingRect()));
    // a above g above d, b and c right of e and f.
    QVERIFY(segs[0].boundingRect().bottom() < segs[6].boundingRect().top());
    QVERIFY(segs[6].boundingRect().bottom() < segs[3].boundingRect().top());
    QVERIFY(segs[5].boundingRect().right() < segs[1].boundingRect().left());
  }

  void ledText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("small") << 0.5 << "0.50";
    QTest::newRow("three digits") << 123.45 << "123.45";
    QTest::newRow("negative") << -12.5 << "-12.50";
    QTest::newRow("rounds up") << 99.999 << "100.00";
    // Plain formatting to two decimals would give -0.00, so the sign has to depend on the rounded
    // value.
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << "0.00";
    QTest::newRow("more digits than three") << 123456.78 << "123456.78";
    QTest::newRow("too large") << 1e16 << "--";
    QTest::newRow("not a number") << qQNaN() << "--";
    QTest::newRow("infinite") << -qInf() << "--";
  }
  void ledText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(vt::ledText(value), text);
  }

  void ringSectorCover_data() {
    // A ring round the centre of pixel (50, 50), radii 20 and 40; pixel x
    // on row 50 lies x - 50 to the right of the centre, at three o'clock.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("inner");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<double>("cover");
    QTest::newRow("inside, half past one") << 0.0 << 90.0 << 20.0 << QPoint(71, 29) << 1.0;
    QTest::newRow("short of the start") << 0.0 << 90.0 << 20.0 << QPoint(29, 29) << 0.0;
    QTest::newRow("past the end") << 0.0 << 90.0 << 20.0 << QPoint(71, 71) << 0.0;
    QTest::newRow("opposite a narrow sector") << 0.0 << 90.0 << 20.0 << QPoint(40, 78) << 0.0;
    QTest::newRow("in the hole") << 0.0 << 90.0 << 20.0 << QPoint(55, 45) << 0.0;
    QTest::newRow("beyond the ring") << 0.0 << 90.0 << 20.0 << QPoint(85, 10) << 0.0;
    // The pixel's centre is exactly 40 from the ring's centre, so the edge cuts it in half.
    QTest::newRow("on the outer edge") << 0.0 << 180.0 << 20.0 << QPoint(90, 50) << 0.5;
    QTest::newRow("on the inner edge") << 0.0 << 180.0 << 20.0 << QPoint(70, 50) << 0.5;
    QTest::newRow("on the end edge") << 0.0 << 90.0 << 20.0 << QPoint(80, 50) << 0.5;
    QTest::newRow("wide sector, six o'clock") << 0.0 << 270.0 << 20.0 << QPoint(50, 80) << 1.0;
    // This pixel lies at about 300 degrees, in the gap between 270 and 360. A sweep over 180
    // degrees is not the overlap of the half planes at its two edges, so it needs rows of its own.
    QTest::newRow("wide sector, short of the start") << 0.0 << 270.0 << 20.0 << QPoint(24, 35) << 0.0;
    QTest::newRow("start beyond a turn") << 360.0 << 450.0 << 20.0 << QPoint(71, 29) << 1.0;
    QTest::newRow("whole ring") << -180.0 << 180.0 << 20.0 << QPoint(29, 29) << 1.0;
    // The same pixel is in the hole when the inner radius is 20. With none, it is 5 away from both
    // straight edges and fully covered.
    QTest::newRow("pie slice near its tip") << 0.0 << 90.0 << 0.0 << QPoint(55, 45) << 1.0;
    QTest::newRow("no sweep covers nothing") << 30.0 << 30.0 << 20.0 << QPoint(71, 29) << 0.0;
  }
  void ringSectorCover() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, inner);
    QFETCH(QPoint, pixel);
    QFETCH(double, cover);
    const ring::Sector s{{50.5, 50.5}, inner, 40, from, to};
    // A fixed tolerance is used because QCOMPARE on doubles is relative and would accept nothing
    // but an exact zero where 0.0 is expected.
    QVERIFY2(qAbs(ring::cover(s, pixel.x(), pixel.y()) - cover) < 1e-9,
             qPrintable(QString::number(ring::cover(s, pixel.x(), pixel.y()))));
  }

  void ringSectorPartsLookLikeTheWhole() {
    // A gauge paints only what changed: each part of a band must come out
    // as that part of the whole band does, edge pixels included.
    const ring::Sector s{{50.5, 50.5}, 20, 40, 10, 250};
    const QColor colour(70, 110, 235, 200);
    const QImage whole = ring::render(s, colour, QRect(0, 0, 101, 101));
    QVERIFY(!whole.isNull());
    for (const QRect& part : {QRect(60, 5, 17, 23), QRect(0, 40, 101, 3), QRect(45, 45, 40, 40), QRect(88, 49, 1, 1)})
      QCOMPARE(ring::render(s, colour, part), whole.copy(part));
    // A part that the ring does not touch gives a null image, not a transparent one.
    QVERIFY(ring::render(s, colour, QRect(45, 45, 10, 10)).isNull());  // in the hole
    const QImage edge = ring::render(s, colour, QRect(90, 50, 1, 1));  // half covered, premultiplied
    // Half of the colour's alpha: 200 * 0.5 = 100.
    QCOMPARE(qAlpha(edge.pixel(0, 0)), 100);
    QCOMPARE(qBlue(edge.pixel(0, 0)), 92);  // 235 at a cover of 100/255
  }
};

// No application object is created, which is enough for arithmetic, text and QImage. A test that
// builds a widget would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestDialGeometry)
#include "tst_dial_geometry.moc"
