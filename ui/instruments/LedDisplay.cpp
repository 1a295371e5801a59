#include "LedDisplay.h"

#include "PaintLayer.h"
#include "SevenSegment.h"

#include <QEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <utility>

namespace vt {

namespace {

constexpr double kLargest = 1e15;  // beyond this the digits would not stay exact
constexpr double kSlant = 0.08;
const QColor kFace(16, 14, 14);

// Same bits, so a read-back is exact and a rewrite of the same value (or of
// the same NaN) is no change.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Everything a digit cell's picture depends on: the cell's size and place
// within its picture (its fraction of a device pixel), the colours, and what
// the cell shows.
struct GlyphKey {
  qreal dpr = 0;
  int height = 0;
  double margin = 0, digitH = 0, pitch = 0, cellW = 0, thickness = 0;
  quint64 lit = 0;
  bool dimmed = false;
  quint32 phase = 0;
  bool sign = false;  // the sign cell draws only its middle bar
  char16_t ch = 0;
  bool point = false;
  bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.dpr, k.height, k.margin, k.digitH, k.pitch, k.cellW, k.thickness, k.lit, k.dimmed,
                    k.phase, k.sign, k.ch, k.point);
}

// The digit pictures, shared by every display: displays of one size and
// colour (the pan and tilt readings side by side) draw each digit once
// between them. When full it is emptied, and pictures are drawn again as used.
constexpr qsizetype kMaxGlyphs = 2048;
QHash<GlyphKey, QImage>& sharedGlyphs() {
  static QHash<GlyphKey, QImage> glyphs;
  return glyphs;
}

}  // namespace

// A sign cell, the integer digits padded with blanks on the left to `digits`,
// the point after the units, two decimals. A text without a point (a value
// that cannot be shown) is dashes throughout.
QList<LedDisplay::Cell> LedDisplay::cellsFor(QStringView text, int digits) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  if (dot < 0) return QList<Cell>(digits + 3, Cell{QLatin1Char('-')});
  const bool negative = text.startsWith(QLatin1Char('-'));
  const QStringView whole = text.sliced(negative ? 1 : 0, dot - (negative ? 1 : 0));
  const QStringView decimals = text.sliced(dot + 1);
  QList<Cell> cells;
  cells.reserve(1 + qMax(whole.size(), qsizetype(digits)) + decimals.size());
  cells << Cell{negative ? QLatin1Char('-') : QLatin1Char(' ')};
  for (qsizetype i = whole.size(); i < digits; ++i) cells << Cell{QLatin1Char(' ')};
  for (QChar c : whole) cells << Cell{c};
  cells.last().point = true;
  for (QChar c : decimals) cells << Cell{c};
  return cells;
}

QString ledText(double value) {
  if (!std::isfinite(value) || std::abs(value) >= kLargest) return QStringLiteral("--");
  QString t = QString::number(value, 'f', 2);
  if (t.startsWith(QLatin1Char('-')) && t.mid(1) == QLatin1String("0.00")) t = t.mid(1);
  return t;
}

LedDisplay::LedDisplay(QWidget* parent)
    : QWidget(parent), text_(ledText(0)), cells_(cellsFor(text_, integerDigits_)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LedDisplay::setValue(double value) {
  if (sameBits(value, value_)) return;
  value_ = value;
  const QString shown = ledText(value);
  if (shown != text_) {
    QList<Cell> after = cellsFor(shown, integerDigits_);
    text_ = shown;
    if (after.size() != cells_.size()) {
      updateGeometry();
      update();
    } else {
      // Most changes touch a digit or two: only their cells are painted again.
      const Layout l = layoutFor(int(after.size()));
      for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != cells_[i]) update(cellRect(l, int(i)));
    }
    cells_ = std::move(after);
  }
  emit ValueChanged(value_);
}

void LedDisplay::setIntegerDigits(int digits) {
  digits = qMax(1, digits);
  if (digits == integerDigits_) return;
  integerDigits_ = digits;
  cells_ = cellsFor(text_, integerDigits_);
  updateGeometry();
  update();
}

void LedDisplay::setLitColor(const QColor& color) {
  if (color == lit_) return;
  lit_ = color;
  update();
}

void LedDisplay::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  face_ = QPixmap();
  update();
  emit DimmedChanged(dimmed_);
}

void LedDisplay::setUnit(const QString& unit) {
  if (unit == unit_) return;
  unit_ = unit;
  face_ = QPixmap();
  updateGeometry();
  update();
}

double LedDisplay::digitCentre(int fromRight) const {
  const int cells = cellCount();
  const Layout l = layoutFor(cells);
  const int index = cells - 1 - fromRight;
  // The slant moves a digit's middle to the right of its box's lower half.
  return l.firstX + index * l.pitch + l.cellW / 2 + kSlant * l.digitH / 2;
}

QColor LedDisplay::shownLit() const {
  if (!dimmed_) return lit_;
  return QColor::fromRgbF(lit_.redF() * 0.35 + 0.04, lit_.greenF() * 0.35 + 0.04, lit_.blueF() * 0.35 + 0.04);
}


QSize LedDisplay::sizeHint() const {
  // Digits about 20 px high on a 16 px pitch, 5 px margins.
  return {10 + int(std::ceil((cellCount() + unitCells()) * 16)), 30};
}

QSize LedDisplay::minimumSizeHint() const { return {6 + int(std::ceil((cellCount() + unitCells()) * 9)), 18}; }

void LedDisplay::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) face_ = QPixmap();  // the corners take the window's colour
  QWidget::changeEvent(event);
}

LedDisplay::Layout LedDisplay::layoutFor(int cells) const {
  const QRectF r = QRectF(rect());
  Layout l;
  l.margin = qMax(3.0, r.height() * 0.17);
  l.digitH = r.height() - 2 * l.margin;
  // Cells keep a digit's proportions and narrow only when the width is short.
  l.pitch = qMin(l.digitH * 0.78, (r.width() - 2 * l.margin) / (cells + unitCells()));
  l.cellW = l.pitch * 0.70;
  l.thickness = qMax(1.5, qMin(l.digitH * 0.13, l.cellW * 0.24));
  l.firstX = r.right() - l.margin - (cells + unitCells()) * l.pitch + (l.pitch - l.cellW);
  return l;
}

void LedDisplay::drawFace(QPainter& p) const {
  const QRectF r = QRectF(rect());
  p.fillRect(r, palette().color(QPalette::Window));
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(kFace);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  if (unit_.isEmpty()) return;
  // The unit stands in the top corner after the last digit, like a degree sign in print.
  const Layout l = layoutFor(cellCount());
  QFont f = font();
  f.setPixelSize(qMax(6, int(l.digitH * 0.55)));
  p.setFont(f);
  p.setPen(shownLit());
  const QRectF box(r.right() - l.margin - unitCells() * l.pitch, l.margin - l.digitH * 0.08, unitCells() * l.pitch,
                   l.digitH * 0.6);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, unit_);
}

void LedDisplay::drawCell(QPainter& p, const Layout& l, int index, QChar ch, bool point) const {
  const QColor on = shownLit();
  const QColor unlit =
      QColor::fromRgbF(lit_.redF() * 0.12 + 0.03, lit_.greenF() * 0.12 + 0.03, lit_.blueF() * 0.12 + 0.03);
  const QRectF box(l.firstX + index * l.pitch, l.margin, l.cellW, l.digitH);
  const quint8 lit = segments::litSegments(ch);
  // The sign cell has only its middle bar; digit cells show all seven dimly.
  const quint8 present = index == 0 ? 0x40 : 0x7F;
  const QList<QPolygonF> outlines = segments::outlines(box, l.thickness, kSlant);
  p.setPen(Qt::NoPen);
  for (int s = 0; s < outlines.size(); ++s) {
    if (!(present & (1 << s))) continue;
    p.setBrush(lit & (1 << s) ? on : unlit);
    p.drawPolygon(outlines[s]);
  }
  if (point) {
    // Only the lit point is drawn, round and in the middle of the gap, so
    // it is not lost among dim ones.
    const double dot = l.thickness * 1.45;
    p.setBrush(on);
    p.drawEllipse(QRectF(box.right() + (l.pitch - l.cellW - dot) / 2, box.bottom() - dot, dot, dot));
  }
}

QPointF LedDisplay::glyphOrigin(const Layout& l, int index, qreal dpr) const {
  // On a whole device pixel, so the copied picture lands exactly where the
  // cell would have been drawn.
  const double left = l.firstX + index * l.pitch - 2;
  return {std::floor(left * dpr) / dpr, 0};
}

double LedDisplay::glyphRight(const Layout& l, int index) const {
  // The cell, its slant, its point in the gap after it and their soft edges.
  return l.firstX + index * l.pitch + l.pitch + kSlant * l.digitH + 2;
}

QRect LedDisplay::cellRect(const Layout& l, int index) const {
  const double left = std::floor(l.firstX + index * l.pitch - 2) - 1;
  return QRect(int(left), 0, int(std::ceil(glyphRight(l, index) - left)) + 2, height());
}

void LedDisplay::dropSharedPictures() { sharedGlyphs().clear(); }

const QImage& LedDisplay::glyph(const Layout& l, int index, QChar ch, bool point, qreal dpr) {
  // Cells that stand at the same fraction of a device pixel look alike: they
  // share one picture a character, so each is drawn once, not once a cell.
  const double left = (l.firstX + index * l.pitch - 2) * dpr;
  const GlyphKey key{dpr,
                     height(),
                     l.margin,
                     l.digitH,
                     l.pitch,
                     l.cellW,
                     l.thickness,
                     lit_.rgba64(),
                     dimmed_,
                     quint32(qRound((left - std::floor(left)) * 256)),
                     index == 0,
                     ch.unicode(),
                     point};
  QHash<GlyphKey, QImage>& glyphs = sharedGlyphs();
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return *it;
  if (glyphs.size() >= kMaxGlyphs) glyphs.clear();
  const QPointF origin = glyphOrigin(l, index, dpr);
  const QSize size(int(std::ceil(glyphRight(l, index) - origin.x())) + 1, height());
  return *glyphs.insert(key, layers::make(size, dpr, [&](QPainter& gp) {
                                gp.translate(-origin);
                                drawCell(gp, l, index, ch, point);
                              }).toImage());
}

void LedDisplay::paintEvent(QPaintEvent* event) {
  // The face and each digit cell showing each character are kept as
  // pictures: a paint copies them instead of filling some fifty outlines.
  QPainter p(this);
  const qreal dpr = layers::pixelRatio(p);
  const QList<Cell>& cells = cells_;
  const PictureKey key{size(), dpr, int(cells.size())};
  if (key != pictureKey_) {
    pictureKey_ = key;
    face_ = QPixmap();
  }
  if (face_.isNull()) face_ = layers::make(size(), dpr, [this](QPainter& fp) { drawFace(fp); });
  const QRect area = event->rect();
  p.drawPixmap(QRectF(area), face_, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
  const Layout l = layoutFor(int(cells.size()));
  for (qsizetype i = 0; i < cells.size(); ++i)
    if (area.intersects(cellRect(l, int(i))))
      p.drawImage(glyphOrigin(l, int(i), dpr), glyph(l, int(i), cells[i].ch, cells[i].point, dpr));
}

}  // namespace vt
