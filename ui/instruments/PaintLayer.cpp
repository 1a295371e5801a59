/*
 * Finds the scale a painter draws at and prepares transparent pictures for it.
 */
#include "PaintLayer.h"

#include <QPainter>

#include <cmath>

namespace vt::layers {

qreal pixelRatio(const QPainter& p) {
  const QTransform& t = p.deviceTransform();
  // hypot keeps the scale right under rotation: m11 of 0 with m12 of 2 gives 2.
  return qMax(p.device()->devicePixelRatioF(), std::hypot(t.m11(), t.m12()));
}

QPixmap make(QSize size, qreal dpr, const std::function<void(QPainter&)>& draw) {
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter lp(&pm);
  lp.setRenderHint(QPainter::Antialiasing);
  lp.setRenderHint(QPainter::TextAntialiasing);
  draw(lp);
  return pm;
}

}  // namespace vt::layers
