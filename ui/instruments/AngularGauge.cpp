/*
 * Draws a round dial as a stack of cached pictures and lets the operator drag its needles. Setters
 * store into indexed arrays and mark what went stale: restyle() both cached layers, redrawBand()
 * the face with its fixed bands, while needle setters empty a sprite or only ask for a repaint.
 * paintEvent() rebuilds what is marked, then stacks face, live bands, scales, needles and cap.
 * Painting, repaint bounds and hit test take their angles from the same scale arcs, so they agree.
 * The mouse handlers share dragged_ and dragMoved_ from press to release.
 */
#include "AngularGauge.h"

#include "PaintLayer.h"
#include "RingSector.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace vt {

namespace {

// In widget pixels, not percent of the radius, so a needle is as easy to grab on a small dial as
// on a large one.
constexpr double kHitTolerancePx = 6;

// The guard in front of the public setters and getters. The private helpers index the arrays
// directly and rely on their callers having checked.
template <typename Array>
bool valid(const Array& a, int i) {
  return i >= 0 && i < int(a.size());
}

// Whole values lose their decimals and others keep one: 30.0 gives "30", 2.5 gives "2.5". Going
// through qint64 also turns a negative zero into "0".
QString labelText(double v) {
  return v == std::round(v) ? QString::number(qint64(std::round(v))) : QString::number(v, 'f', 1);
}

}  // namespace

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is held, and the open hand over a
  // draggable needle would not appear.
  setMouseTracking(true);
  // The face picture covers the whole widget, its corners in the window's
  // colour, so nothing behind the gauge is repainted with it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Together with heightForWidth() returning the width, this lets a layout keep the dial square.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// ---- scales ----

void AngularGauge::setScaleRange(int scale, double min, double max) {
  // Needle and band values are not clamped to the new range. A needle at 150 on a 0-100 scale
  // stands at the end and moves to its true place once the maximum becomes 200.
  if (!valid(scales_, scale)) return;
  dial::ScaleArc& arc = scales_[scale].arc;
  if (arc.min == min && arc.max == max) return;
  arc.min = min;
  arc.max = max;
  restyle();
}

double AngularGauge::scaleMin(int scale) const { return valid(scales_, scale) ? scales_[scale].arc.min : 0; }
double AngularGauge::scaleMax(int scale) const { return valid(scales_, scale) ? scales_[scale].arc.max : 0; }

// Labels have their own limits, apart from the range. On a whole-turn scale of 0 to 360 with a
// step of 30, labels from 0 to 330 keep "360" from being printed over "0".
void AngularGauge::setScaleLabels(int scale, double first, double last) {
  if (!valid(scales_, scale)) return;
  Scale& s = scales_[scale];
  if (s.labelFirst == first && s.labelLast == last) return;
  s.labelFirst = first;
  s.labelLast = last;
  restyle();
}

double AngularGauge::scaleLabelFirst(int scale) const { return valid(scales_, scale) ? scales_[scale].labelFirst : 0; }
double AngularGauge::scaleLabelLast(int scale) const { return valid(scales_, scale) ? scales_[scale].labelLast : 0; }

void AngularGauge::setScaleArc(int scale, double startDeg, double sweepDeg) {
  if (!valid(scales_, scale)) return;
  scales_[scale].arc.startDeg = startDeg;
  scales_[scale].arc.sweepDeg = sweepDeg;
  restyle();
}

void AngularGauge::setScaleRadius(int scale, int percent) {
  if (!valid(scales_, scale)) return;
  scales_[scale].radius = percent;
  restyle();
}

// A label step that is not positive leaves the scale without labels and labelled ticks, since
// dial::steps() then returns an empty list.
void AngularGauge::setScaleSteps(int scale, double labelStep, double minorStep) {
  if (!valid(scales_, scale)) return;
  scales_[scale].labelStep = labelStep;
  scales_[scale].minorStep = minorStep;
  restyle();
}

// Hiding a scale also takes its bands and needles off the dial and makes the needles impossible to
// grab, though their own visible flags stay as they were.
void AngularGauge::setScaleVisible(int scale, bool visible) {
  if (!valid(scales_, scale) || scales_[scale].visible == visible) return;
  scales_[scale].visible = visible;
  restyle();
}

void AngularGauge::setScaleCaption(int scale, const QString& caption, double clockDeg, int radiusPercent) {
  if (!valid(scales_, scale)) return;
  scales_[scale].caption = caption;
  scales_[scale].captionDeg = clockDeg;
  scales_[scale].captionRadius = radiusPercent;
  restyle();
}

// ---- needles ----

void AngularGauge::setNeedleValue(int needle, double value) {
  // The value is kept as given, even beyond the scale. Going from 100 to 120 on a 0-100 scale
  // leaves the angle alone, so nothing is repainted, but NeedleValuesChanged still goes out.
  if (!valid(needles_, needle) || needles_[needle].value == value) return;
  // Angle and bounds are worked out from the stored value, so both must be taken before it is
  // overwritten, or the old needle would stay on the screen.
  const double before = needleAngle(needle);
  const QRect was = needleBounds(needle);
  needles_[needle].value = value;
  // Only where the needle stood and where it stands now is painted again.
  if (needles_[needle].visible && needleAngle(needle) != before) update(QRegion(was).united(needleBounds(needle)));
  emit NeedleValuesChanged();
}

double AngularGauge::needleValue(int needle) const { return valid(needles_, needle) ? needles_[needle].value : 0; }

void AngularGauge::setNeedleVisible(int needle, bool visible) {
  if (!valid(needles_, needle) || needles_[needle].visible == visible) return;
  needles_[needle].visible = visible;
  // A needle hidden in the middle of a drag is let go, so the release that follows raises no
  // needleMoved().
  if (!visible && dragged_ == needle) dragged_ = -1;
  changed(true);
}

bool AngularGauge::needleVisible(int needle) const { return valid(needles_, needle) && needles_[needle].visible; }

// Both indices are checked here and the default is 0, so a needle's scale is a valid index at all
// times. needleAngle() and stroke() use it without a check. The sprite need not be emptied, as
// needleSprite() compares the angle itself.
void AngularGauge::setNeedleScale(int needle, int scale) {
  if (!valid(needles_, needle) || !valid(scales_, scale) || needles_[needle].scale == scale) return;
  needles_[needle].scale = scale;
  changed(false);
}

int AngularGauge::needleScale(int needle) const { return valid(needles_, needle) ? needles_[needle].scale : 0; }

// No repaint, because a draggable needle looks like any other. The flag reaches the hit test
// through stroke().
void AngularGauge::setNeedleDraggable(int needle, bool draggable) {
  if (!valid(needles_, needle)) return;
  needles_[needle].draggable = draggable;
  if (!draggable && dragged_ == needle) dragged_ = -1;
}

bool AngularGauge::needleDraggable(int needle) const { return valid(needles_, needle) && needles_[needle].draggable; }

void AngularGauge::setNeedleColor(int needle, const QColor& color) {
  if (!valid(needles_, needle)) return;
  needles_[needle].color = color;
  // Colour is not among the things needleSprite() compares, so the picture has to be emptied here
  // or the old colour would go on being copied.
  sprites_[needle] = {};
  update();
}

void AngularGauge::setNeedleReach(int needle, int inner, int outer) {
  if (!valid(needles_, needle)) return;
  needles_[needle].inner = inner;
  needles_[needle].outer = outer;
  // As with the colour, a new reach leaves the angle unchanged and would not be noticed by
  // needleSprite().
  sprites_[needle] = {};
  update();
}

// ---- bands ----

void AngularGauge::setBandRange(int band, double start, double end) {
  if (!valid(bands_, band)) return;
  Band& b = bands_[band];
  if (b.start == start && b.end == end) return;
  const dial::ScaleArc& arc = scales_[b.scale].arc;
  // The old angles must be taken before the new range is stored. The ends are sorted by value, so
  // a range given backwards is compared lower end with lower end.
  const double was0 = dial::angleOf(arc, qMin(b.start, b.end)), was1 = dial::angleOf(arc, qMax(b.start, b.end));
  b.start = start;
  b.end = end;
  if (!bandDrawn(band)) return;
  if (!b.live) return redrawBand(band);
  // A live band is painted again only over the arcs its ends swept.
  const double now0 = dial::angleOf(arc, qMin(start, end)), now1 = dial::angleOf(arc, qMax(start, end));
  // On a scale of 0-100 over a whole turn, a band going from 10-50 to 10-60 repaints the sector
  // from 180 to 216 degrees, and at its unmoved start only a thin box.
  update(sectorBounds(band, qMin(was0, now0), qMax(was0, now0))
             .united(sectorBounds(band, qMin(was1, now1), qMax(was1, now1))));
}

double AngularGauge::bandStart(int band) const { return valid(bands_, band) ? bands_[band].start : 0; }
double AngularGauge::bandEnd(int band) const { return valid(bands_, band) ? bands_[band].end : 0; }

// Shared by both extents; `edge` picks the member to change. With an inner extent of 80, moving
// the outer from 88 to 85 only redraws, from 85 to 79 also raises ShownChanged, and from 79 to 70
// stores the value and does nothing more, as the band is hidden before and after.
void AngularGauge::setBandExtent(int band, int Band::*edge, int extent) {
  if (!valid(bands_, band) || bands_[band].*edge == extent) return;
  const bool wasDrawn = bandDrawn(band);
  bands_[band].*edge = extent;
  if (!wasDrawn && !bandDrawn(band)) return;
  redrawBand(band);
  if (wasDrawn != bandDrawn(band)) emit ShownChanged();
}

void AngularGauge::setBandOuterExtent(int band, int extent) { setBandExtent(band, &Band::outer, extent); }

int AngularGauge::bandOuterExtent(int band) const { return valid(bands_, band) ? bands_[band].outer : 0; }

void AngularGauge::setBandInnerExtent(int band, int extent) { setBandExtent(band, &Band::inner, extent); }

int AngularGauge::bandInnerExtent(int band) const { return valid(bands_, band) ? bands_[band].inner : 0; }

// Like a needle's scale, a band's scale is valid at all times, and the drawing code indexes with
// it unchecked.
void AngularGauge::setBandScale(int band, int scale) {
  if (!valid(bands_, band) || !valid(scales_, scale) || bands_[band].scale == scale) return;
  bands_[band].scale = scale;
  if (bandDrawn(band)) redrawBand(band);
}

void AngularGauge::setBandColor(int band, const QColor& color) {
  if (!valid(bands_, band)) return;
  bands_[band].color = color;
  redrawBand(band);
}

void AngularGauge::setBandLive(int band, bool live) {
  if (!valid(bands_, band) || bands_[band].live == live) return;
  bands_[band].live = live;
  // The band moves into or out of the face picture. redrawBand() would not do here: for a band
  // just made live it leaves the picture valid, and the band's old copy would stay in it.
  bandsValid_ = false;
  update();
}

// Equal extents still count as drawn. The scale's visibility is not looked at here; paintEvent()
// checks it separately.
bool AngularGauge::bandDrawn(int band) const { return valid(bands_, band) && bands_[band].outer >= bands_[band].inner; }

// ---- what the gauge shows ----

QList<double> AngularGauge::NeedleValues() const {
  QList<double> out;
  for (const Needle& n : needles_) out << n.value;
  return out;
}

QList<bool> AngularGauge::NeedlesVisible() const {
  QList<bool> out;
  for (const Needle& n : needles_) out << n.visible;
  return out;
}

QList<bool> AngularGauge::BandsDrawn() const {
  QList<bool> out;
  for (int b = 0; b < kBands; ++b) out << bandDrawn(b);
  return out;
}

// Needle sprites are left alone: those whose angle changed with the scale are found out at the
// next paint.
void AngularGauge::restyle() {
  scalesValid_ = false;
  bandsValid_ = false;  // bands stand on the scales
  update();
}

void AngularGauge::redrawBand(int band) {
  // A live band is drawn at every paint; the others are part of the face picture.
  if (!bands_[band].live) bandsValid_ = false;
  update();
}

void AngularGauge::changeEvent(QEvent* event) {
  // Only the face picture holds a palette colour; the scale layer is drawn in fixed inks and stays
  // valid.
  if (event->type() == QEvent::PaletteChange) bandsValid_ = false;  // the corners take the window's colour
  QWidget::changeEvent(event);
}

void AngularGauge::changed(bool shown) {
  update();
  if (shown) emit ShownChanged();
}

// ---- geometry ----

QSize AngularGauge::sizeHint() const { return {280, 280}; }
QSize AngularGauge::minimumSizeHint() const { return {160, 160}; }

QPointF AngularGauge::centre() const { return QRectF(rect()).center(); }

// A 280-pixel widget gives 138. The inset leaves room for the rim, whose stroke lies half outside
// the circle, and the lower limit keeps the radius positive in a widget only a few pixels wide.
double AngularGauge::radius() const { return qMax(1.0, qMin(width(), height()) / 2.0 - 2.0); }

QRect AngularGauge::needleBounds(int needle) const {
  const dial::NeedleStroke s = stroke(needle);
  const QPointF c = centre();
  // The dark wedge under the needle reaches a pixel further; one more for the soft edge.
  const double m = needleHalfWidth() + 3;
  // The rectangle from root to tip has a negative width or height for many angles, such as a
  // needle pointing to nine o'clock, hence normalized(). An upright needle gives a width of zero,
  // and the margin makes it a real area.
  return QRectF(dial::pointAt(c, s.innerRadius, s.clockDeg), dial::pointAt(c, s.outerRadius, s.clockDeg))
      .normalized()
      .adjusted(-m, -m, m, m)
      .toAlignedRect();
}

// Expects fromDeg not above toDeg. A span of 12 degrees is cut into 3 parts and sampled at 4
// angles; an empty span still gives one part, so the division by `parts` holds.
QRect AngularGauge::sectorBounds(int band, double fromDeg, double toDeg) const {
  const Band& b = bands_[band];
  const double unit = radius() / 100.0;
  const QPointF c = centre();
  // Points along both edges five degrees apart at most: the arc between two
  // of them bulges by a thousandth of the radius.
  const int parts = qMax(1, int(std::ceil((toDeg - fromDeg) / 5.0)));
  double left = c.x(), right = c.x(), top = c.y(), bottom = c.y();
  bool first = true;
  for (int i = 0; i <= parts; ++i) {
    const double a = fromDeg + (toDeg - fromDeg) * i / parts;
    for (int edge : {b.outer, qMax(0, b.inner)}) {
      const QPointF at = dial::pointAt(c, edge * unit, a);
      // The first point replaces the starting values instead of being joined to them; otherwise
      // the box would reach to the centre for a band near the rim.
      left = first ? at.x() : qMin(left, at.x());
      right = first ? at.x() : qMax(right, at.x());
      top = first ? at.y() : qMin(top, at.y());
      bottom = first ? at.y() : qMax(bottom, at.y());
      first = false;
    }
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-3, -3, 3, 3).toAlignedRect();
}

double AngularGauge::needleHalfWidth() const { return qMax(1.5, radius() * 0.016); }

double AngularGauge::needleAngle(int needle) const {
  const Needle& n = needles_[needle];
  return dial::angleOf(scales_[n.scale].arc, n.value);
}

dial::NeedleStroke AngularGauge::stroke(int needle) const {
  const Needle& n = needles_[needle];
  const double r = radius() / 100.0;
  // The last field is what the hit test goes by: a needle that is hidden, fixed or on a hidden
  // scale cannot be grabbed.
  return {needleAngle(needle), n.inner * r, n.outer * r, n.visible && n.draggable && scales_[n.scale].visible};
}

// Holds one entry per needle, hidden ones included, so that an index returned by dial::needleAt()
// is a needle index.
QList<dial::NeedleStroke> AngularGauge::strokes() const {
  QList<dial::NeedleStroke> out;
  for (int i = 0; i < kNeedles; ++i) out << stroke(i);
  return out;
}

QPointF AngularGauge::needleTip(int needle) const {
  if (!valid(needles_, needle)) return centre();
  const dial::NeedleStroke s = stroke(needle);
  return dial::pointAt(centre(), s.outerRadius, s.clockDeg);
}

// ---- operator input ----

void AngularGauge::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragged_ = dial::needleAt(centre(), strokes(), event->position(), kHitTolerancePx);
  // Cleared at each press, so a click that does not change the value raises no needleMoved().
  dragMoved_ = false;
  if (dragged_ >= 0) setCursor(Qt::ClosedHandCursor);
}

void AngularGauge::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_ < 0) {
    const bool over = dial::needleAt(centre(), strokes(), event->position(), kHitTolerancePx) >= 0;
    if (over)
      setCursor(Qt::OpenHandCursor);
    else
      unsetCursor();
    return;
  }
  const Needle& n = needles_[dragged_];
  // Only the pointer's direction counts, not its distance from the centre, so it may wander off
  // the needle during a drag. On a 0-100 scale over a whole turn from twelve, a pointer at three
  // o'clock gives 25.
  const double value = dial::valueAt(scales_[n.scale].arc, dial::clockAngle(centre(), event->position()));
  if (value == n.value) return;
  setNeedleValue(dragged_, value);
  dragMoved_ = true;
}

void AngularGauge::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // The drag is ended before the signal is sent, so a slot that changes this gauge finds it at
  // rest.
  const int needle = dragged_;
  dragged_ = -1;
  unsetCursor();
  if (needle >= 0 && dragMoved_) emit needleMoved(needle, needles_[needle].value);
}

// ---- drawing ----

void AngularGauge::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const qreal dpr = layers::pixelRatio(p);
  // True at the first paint as well, when face_ is still empty. The cap has no flag of its own, so
  // an empty hub_ is what has it drawn again.
  const bool resized = face_.size() != size() * dpr || face_.devicePixelRatio() != dpr;
  if (resized) hub_ = QPixmap();
  if (resized || !bandsValid_) {
    face_ = layers::make(size(), dpr, [this](QPainter& lp) {
      lp.fillRect(rect(), palette().color(QPalette::Window));
      drawFace(lp);
      for (int b = 0; b < kBands; ++b)
        if (!bands_[b].live && bandDrawn(b) && scales_[bands_[b].scale].visible) drawBand(lp, b, QRegion(rect()));
    });
    bandsValid_ = true;
  }
  if (resized || !scalesValid_) {
    scaleLayer_ = layers::make(size(), dpr, [this](QPainter& lp) {
      for (int s = 0; s < kScales; ++s)
        if (scales_[s].visible) drawScale(lp, s);
    });
    scalesValid_ = true;
  }
  // Often only a needle or the end of a band changed: the painter clips to
  // the area to be painted, and what lies wholly outside it is left out.
  const QRegion& area = event->region();
  // The pictures are copied a rectangle of the area at a time: into one
  // rectangle that is a plain copy, into a region of several it is filled
  // span by span.
  const auto copy = [&p, &area](const QPixmap& picture) {
    for (const QRect& r : area) {
      p.setClipRect(r);
      p.drawPixmap(0, 0, picture);
    }
    p.setClipping(false);
  };
  copy(face_);
  p.setRenderHint(QPainter::Antialiasing);
  // Fixed bands are already in the face picture, so a live band covers them whatever their
  // indices.
  for (int b = 0; b < kBands; ++b)
    if (bands_[b].live && bandDrawn(b) && scales_[bands_[b].scale].visible) drawBand(p, b, area);
  // The scales are a layer apart from the face so that ticks and labels lie over the live bands
  // too.
  copy(scaleLayer_);
  for (int n = 0; n < kNeedles; ++n)
    if (needles_[n].visible && scales_[needles_[n].scale].visible && area.intersects(needleBounds(n))) {
      const Sprite& sprite = needleSprite(n, dpr);
      p.drawPixmap(sprite.origin, sprite.picture);
    }
  // The cap over the needles' roots never moves: it is kept as a picture too.
  const double hub = radius() * 0.05;
  const QRect hubBounds =
      QRectF(centre() - QPointF(hub + 2, hub + 2), QSizeF(2 * hub + 4, 2 * hub + 4)).toAlignedRect();
  if (area.intersects(hubBounds)) {
    if (hub_.isNull())
      hub_ = layers::make(hubBounds.size(), dpr, [&](QPainter& hp) {
        // Shifts the painter so the cap can be drawn in widget coordinates inside its small
        // picture.
        hp.translate(-hubBounds.topLeft());
        hp.setPen(QPen(QColor(90, 96, 104), 1));
        hp.setBrush(QColor(40, 44, 50));
        hp.drawEllipse(centre(), hub, hub);
      });
    p.drawPixmap(hubBounds.topLeft(), hub_);
  }
}

void AngularGauge::drawFace(QPainter& p) const {
  const double r = radius();
  QRadialGradient face(centre(), r);
  face.setColorAt(0, QColor(44, 50, 58));
  face.setColorAt(1, QColor(22, 25, 30));
  p.setPen(QPen(QColor(120, 126, 134), qMax(1.5, r * 0.015)));
  p.setBrush(face);
  p.drawEllipse(centre(), r, r);
}

// Sorted twice: by value for a range given backwards, and by angle for a negative sweep. On a
// 0-100 scale from 90 degrees with a sweep of -90, the band 20-60 has its ends at 72 and 36 and
// comes back as {36, 72}.
std::pair<double, double> AngularGauge::bandAngles(int band) const {
  const Band& b = bands_[band];
  const dial::ScaleArc& arc = scales_[b.scale].arc;
  const double a0 = dial::angleOf(arc, qMin(b.start, b.end)), a1 = dial::angleOf(arc, qMax(b.start, b.end));
  return {qMin(a0, a1), qMax(a0, a1)};
}

void AngularGauge::drawBand(QPainter& p, int band, const QRegion& area) const {
  const auto [lo, hi] = bandAngles(band);
  // A range of no width draws nothing, and neither does one lying wholly beyond one end of the
  // scale, since both its ends are held at that end.
  if (lo == hi) return;
  const Band& b = bands_[band];
  const qreal dpr = layers::pixelRatio(p);
  const double unit = radius() / 100.0 * dpr;
  // The sector is given in device pixels, so that the picture is rendered at full resolution and
  // then placed by its pixel ratio.
  const ring::Sector sector{centre() * dpr, b.inner * unit, b.outer * unit, lo, hi};
  const QRect bounds = sectorBounds(band, lo, hi);
  // A rectangle at a time: the picture of each is copied in whole, and the
  // clip keeps neighbours from being covered twice where a rectangle's edge
  // falls inside a device pixel.
  for (const QRect& r : area) {
    const QRect part = r & bounds;
    if (part.isEmpty()) continue;
    // Rounded outwards to whole device pixels: at a ratio of 1.5, a part starting at 3 and 5 wide
    // covers 4.5 to 12 and is rendered from 4 to 12. The clip cuts off the surplus.
    const QRect pixels = QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr).toAlignedRect();
    QImage picture = ring::render(sector, b.color, pixels);
    if (picture.isNull()) continue;
    picture.setDevicePixelRatio(dpr);
    p.setClipRect(part);
    p.drawImage(QPointF(pixels.topLeft()) / dpr, picture);
  }
  p.setClipping(false);
}

void AngularGauge::drawScale(QPainter& p, int scale) const {
  const Scale& s = scales_[scale];
  const double unit = radius() / 100.0;
  const double ring = s.radius * unit;
  const QPointF c = centre();
  const QColor ink(230, 232, 236);

  p.setPen(QPen(ink, qMax(1.0, unit * 0.5), Qt::SolidLine, Qt::FlatCap));
  // Small ticks come first, so the longer and thicker labelled ticks cover those that fall on the
  // same values.
  for (double v : dial::minorTicks(s.arc.min, s.arc.max, s.labelFirst, s.minorStep)) {
    const double a = dial::angleOf(s.arc, v);
    p.drawLine(dial::pointAt(c, ring, a), dial::pointAt(c, ring - 4 * unit, a));
  }

  QFont font = p.font();
  font.setPixelSize(qMax(8, int(std::lround(unit * 7.5))));
  font.setBold(true);
  p.setFont(font);
  const QFontMetricsF fm(font);
  const QList<double> labels = dial::steps(s.labelFirst, s.labelLast, s.labelStep);
  for (double v : labels) {
    const double a = dial::angleOf(s.arc, v);
    p.setPen(QPen(ink, qMax(1.5, unit * 1.0), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(dial::pointAt(c, ring, a), dial::pointAt(c, ring - 8 * unit, a));
    const QString text = labelText(v);
    // Text stays upright at every angle. Its centre is set inwards from the tick's end by a share
    // of the font height, which leaves a gap at any dial size.
    const QPointF at = dial::pointAt(c, ring - 8 * unit - fm.height() * 0.85, a);
    const QSizeF size(fm.horizontalAdvance(text), fm.height());
    p.drawText(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter, text);
  }

  if (!s.caption.isEmpty()) {
    QFont small = font;
    small.setPixelSize(qMax(8, int(std::lround(unit * 6))));
    p.setFont(small);
    p.setPen(QColor(150, 156, 166));
    const QPointF at = dial::pointAt(c, s.captionRadius * unit, s.captionDeg);
    p.drawText(QRectF(at.x() - 40 * unit, at.y() - 5 * unit, 80 * unit, 10 * unit), Qt::AlignCenter, s.caption);
  }
}

const AngularGauge::Sprite& AngularGauge::needleSprite(int needle, qreal dpr) {
  Sprite& s = sprites_[needle];
  const double angle = needleAngle(needle);
  // Everything compared here must match for the picture to be reused. A property added to the
  // needle's look has to be compared here too, or its setter has to empty the sprite.
  if (!s.picture.isNull() && s.clockDeg == angle && s.dpr == dpr && s.widgetSize == size()) return s;
  // On a whole device pixel, so the copy lands exactly where the needle
  // would have been drawn.
  const QRect bounds = needleBounds(needle);
  // At a ratio of 1.25 a left edge of 7 is 8.75 device pixels, which goes down to 8 and gives an
  // origin of 6.4.
  s.origin = QPointF(std::floor(bounds.left() * dpr) / dpr, std::floor(bounds.top() * dpr) / dpr);
  // QRect::right() is the last column inside, hence the + 1 within the rounding; the one outside
  // it is spare room for the shifted origin.
  const QSize extent(int(std::ceil(bounds.right() + 1 - s.origin.x())) + 1,
                     int(std::ceil(bounds.bottom() + 1 - s.origin.y())) + 1);
  s.picture = layers::make(extent, dpr, [&](QPainter& sp) {
    sp.translate(-s.origin);
    drawNeedle(sp, needle);
  });
  s.clockDeg = angle;
  s.dpr = dpr;
  s.widgetSize = size();
  return s;
}

void AngularGauge::drawNeedle(QPainter& p, int needle) const {
  // A slim wedge, wider at the root than at the tip, edged in dark so it
  // stands out on bands of any colour. The wedge is filled without
  // antialiasing and its edge drawn over it as a soft one-pixel line: that
  // looks like two soft fills at a fraction of their cost, which counts for
  // a needle that moves with every reply.
  const dial::NeedleStroke s = stroke(needle);
  const QPointF c = centre();
  const double half = needleHalfWidth();
  const QPointF root = dial::pointAt(c, s.innerRadius, s.clockDeg);
  const QPointF tip = dial::pointAt(c, s.outerRadius, s.clockDeg);
  // A unit vector square to the needle: for one pointing to twelve it is (1, 0), while `along` is
  // (0, -1).
  const QPointF across = dial::pointAt({0, 0}, 1, s.clockDeg + 90);
  // The lower limit avoids a division by zero when inner and outer reach are equal.
  const QPointF along = (tip - root) / qMax(1.0, QLineF(root, tip).length());
  auto wedge = [&](double grow) {
    const QPointF r = root - along * grow, t = tip + along * grow;
    return QPolygonF{r + across * (half + grow), t + across * (half * 0.45 + grow), t - across * (half * 0.45 + grow),
                     r - across * (half + grow)};
  };
  // The hint is put back as found, since the edge below depends on it for its softness.
  const bool soft = p.testRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(needles_[needle].color);
  p.drawPolygon(wedge(0));
  p.setRenderHint(QPainter::Antialiasing, soft);
  // A pen of width 0 is one device pixel wide at any ratio. The wedge grown by half a pixel puts
  // the line over the jagged border of the fill.
  p.setPen(QPen(QColor(8, 9, 11), 0));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(wedge(0.5));
}

}  // namespace vt
