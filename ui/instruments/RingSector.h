#pragma once
// A ring sector (the part of a ring between two clock angles) drawn pixel by
// pixel: each pixel's cover comes from its own distances to the sector's
// edges, so any part of the sector comes out exactly as it does in a drawing
// of the whole. A gauge can then paint only the part of a band that changed,
// without cutting the band into pieces, and without the large antialiased
// path fills that Qt's raster engine hands to its thread pool.
//
// Everything here is in device pixels; clock angles are as on the dial
// (0 at twelve, growing clockwise).

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace vt::ring {

struct Sector {
  QPointF centre;
  double inner = 0, outer = 0;    // radii; an inner radius of 0 or less gives a pie slice
  double fromDeg = 0, toDeg = 0;  // fromDeg <= toDeg; a whole turn or more is the whole ring
};

// How much of the pixel at (x, y) the sector covers, from 0 to 1. The edges
// are soft over one pixel, centred on the exact edge.
double cover(const Sector& s, int x, int y);

// The sector in `color` over `pixels`, as a premultiplied picture whose
// first pixel is pixels.topLeft(); a null picture when no pixel is covered.
QImage render(const Sector& s, const QColor& color, const QRect& pixels);

}  // namespace vt::ring
