/*
 * Paints two stacked arrow buttons and turns presses into step signals. A left press records the
 * arrow, fires at once and starts a timer whose timeouts fire again until the release. The pressed
 * arrow is shared state: painting reads it to draw the sunken half, and firing reads it to choose
 * the signal.
 */
#include "SpinButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionButton>

namespace vt {

namespace {
constexpr int kRepeatDelayMs = 400;  // before a held arrow starts to repeat
constexpr int kRepeatRateMs = 80;
}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The timer starts with the long delay, and its first timeout shortens the interval: a held
  // arrow fires at 0, 400, 480, 560 ms and so on.
  connect(&repeat_, &QTimer::timeout, this, [this] {
    repeat_.setInterval(kRepeatRateMs);
    fire();
  });
}

QSize SpinButton::sizeHint() const { return {18, 34}; }
QSize SpinButton::minimumSizeHint() const { return {12, 20}; }

QRect SpinButton::upRect() const { return QRect(0, 0, width(), height() / 2); }
// The lower half takes the odd pixel, so no row is left out: a height of 35 splits into 17 and 18.
QRect SpinButton::downRect() const { return QRect(0, height() / 2, width(), height() - height() / 2); }

void SpinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (Arrow a : {Arrow::Up, Arrow::Down}) {
    const QRect r = a == Arrow::Up ? upRect() : downRect();
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state |= pressed_ == a ? QStyle::State_Sunken : QStyle::State_Raised;
    if (!isEnabled()) opt.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    drawArrow(p, r, a);
  }
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void SpinButton::drawArrow(QPainter& p, const QRect& r, Arrow arrow) const {
  // A filled triangle, half the narrower side of its half wide.
  const qreal side = qMin(r.width(), r.height()) * 0.5;
  const QPointF c = QRectF(r).center() + (pressed_ == arrow ? QPointF(0.5, 0.5) : QPointF());
  // The base lies side / 3 to one side of the centre and the tip twice that to the other, which
  // keeps the centroid on the centre. In a half of 18 by 17, side is 8.5.
  const qreal dy = arrow == Arrow::Up ? -side / 3 : side / 3;
  const QPolygonF tri{{c.x() - side / 2, c.y() - dy}, {c.x() + side / 2, c.y() - dy}, {c.x(), c.y() + 2 * dy}};
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawPolygon(tri);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  press(upRect().contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down);
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) release();
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      // Keys emit directly and leave the timer alone; a held key repeats through the keyboard's
      // own auto-repeat.
      emit spinUp();
      break;
    case Qt::Key_Down:
      emit spinDown();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void SpinButton::changeEvent(QEvent* event) {
  // A disabled widget gets no mouse release, so without this the timer would run on and the arrow
  // stay sunken.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) release();
  QWidget::changeEvent(event);
}

void SpinButton::press(Arrow arrow) {
  pressed_ = arrow;
  update();
  fire();
  repeat_.start(kRepeatDelayMs);
}

void SpinButton::release() {
  repeat_.stop();
  pressed_ = Arrow::None;
  update();
}

void SpinButton::fire() {
  if (pressed_ == Arrow::Up) emit spinUp();
  if (pressed_ == Arrow::Down) emit spinDown();
}

}  // namespace vt
