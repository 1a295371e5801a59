#pragma once
// Pictures the instruments keep between paints: what changes far less often
// than a paint happens is drawn once, at the pixel ratio of the device being
// painted, and copied in at every paint.

#include <QPixmap>
#include <QSize>

#include <functional>

class QPainter;

namespace vt::layers {

// The pixel ratio a painter draws at. On a screen the device carries it; when
// a widget is rendered into a picture of another ratio, the painter scales to
// it instead.
qreal pixelRatio(const QPainter& p);

// A transparent picture of `size` logical pixels at ratio `dpr`, drawn by
// `draw` with antialiasing in logical coordinates.
QPixmap make(QSize size, qreal dpr, const std::function<void(QPainter&)>& draw);

}  // namespace vt::layers
