/*
 * Gives the geometry and the on/off pattern of a seven-segment digit without painting anything.
 * Both results number the segments alike, so bit n of the pattern belongs to outline n, and the
 * order of the list must not change.
 */
#include "SevenSegment.h"

namespace vt::segments {

namespace {

// A bar with pointed ends from p0 to p1 along x (horizontal) or y (vertical).
QPolygonF bar(QPointF p0, QPointF p1, double t, bool horizontal) {
  // The points reach half a thickness inwards from each end, so the bar stays within p0 and p1
  // lengthwise and spreads h to each side.
  const double h = t / 2;
  if (horizontal)
    return QPolygonF({{p0.x(), p0.y()},
                      {p0.x() + h, p0.y() - h},
                      {p1.x() - h, p1.y() - h},
                      {p1.x(), p1.y()},
                      {p1.x() - h, p1.y() + h},
                      {p0.x() + h, p0.y() + h}});
  return QPolygonF({{p0.x(), p0.y()},
                    {p0.x() + h, p0.y() + h},
                    {p1.x() + h, p1.y() - h},
                    {p1.x(), p1.y()},
                    {p1.x() - h, p1.y() - h},
                    {p0.x() - h, p0.y() + h}});
}

}  // namespace

quint8 litSegments(QChar c) {
  static constexpr quint8 kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // The range test keeps the table index within 0 to 9.
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return kDigits[c.unicode() - '0'];
  if (c == QLatin1Char('-')) return 0x40;
  return 0;
}

QList<QPolygonF> outlines(const QRectF& cell, double thickness, double slant) {
  const double t = thickness;
  const double gap = t * 0.18;
  const double l = cell.left() + t / 2, r = cell.right() - t / 2;
  const double top = cell.top() + t / 2, mid = cell.center().y(), bot = cell.bottom() - t / 2;
  QList<QPolygonF> segs{
      bar({l + gap, top}, {r - gap, top}, t, true),   // a
      bar({r, top + gap}, {r, mid - gap}, t, false),  // b
      bar({r, mid + gap}, {r, bot - gap}, t, false),  // c
      bar({l + gap, bot}, {r - gap, bot}, t, true),   // d
      bar({l, mid + gap}, {l, bot - gap}, t, false),  // e
      bar({l, top + gap}, {l, mid - gap}, t, false),  // f
      bar({l + gap, mid}, {r - gap, mid}, t, true),   // g
  };
  if (slant != 0) {
    // Points on the cell's bottom edge stay put and higher ones move right: with slant 0.1, a
    // point 50 above the bottom moves by 5. The leaning digit therefore sticks out past the cell's
    // right edge.
    for (QPolygonF& poly : segs)
      for (QPointF& p : poly) p.rx() += slant * (cell.bottom() - p.y());
  }
  return segs;
}

}  // namespace vt::segments
