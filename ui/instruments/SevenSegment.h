#pragma once
// The shapes of seven-segment digits, apart from the widget that paints them.
// Segments are named a-g as on a data sheet: a top, b upper right, c lower
// right, d bottom, e lower left, f upper left, g middle.

#include <QChar>
#include <QList>
#include <QPolygonF>
#include <QRectF>

namespace vt::segments {

// The lit segments of a character, bit 0 = a ... bit 6 = g: the digits,
// '-' (g alone) and ' ' (none). Other characters light nothing.
quint8 litSegments(QChar c);

// The seven segment outlines (index 0 = a ... 6 = g) filling a cell, each a
// pointed bar `thickness` wide with a small gap to its neighbours. `slant`
// leans the cell: the top moves right by slant * height.
QList<QPolygonF> outlines(const QRectF& cell, double thickness, double slant);

}  // namespace vt::segments
