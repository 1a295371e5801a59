/*
 * Paints a lamp from a colour and a dimmed flag; the setters return early on an unchanged value,
 * so ColorChanged reports real changes only.
 */
#include "ShapeLed.h"

#include <QPainter>

namespace vt {

ShapeLed::ShapeLed(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(sizeHint()); }

void ShapeLed::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
  emit ColorChanged();
}

void ShapeLed::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
  emit ColorChanged();
}

void ShapeLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (dimmed_) p.setOpacity(0.35);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(color_);
  // The inset keeps the outline and its soft edge inside the widget.
  p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

}  // namespace vt
