/*
 * Turns mouse input on the pad or a strip into calls on a shared jog model, and ends the motion
 * when a drag can no longer be followed. Presses and moves go through drive(), which makes the pad
 * or lens call, applies the pointer shape it returns and then notes whether a button is down.
 * Release, deactivation, hiding and disabling all end in stop(). While dragging_ is true the
 * widget also filters the application's events, so flag and filter must change together, in
 * setDragging().
 */
#include "JogSurface.h"

#include "JogModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace vt {

namespace {

constexpr QSize kPadSize(125, 125);
constexpr QSize kStripSize(43, 125);
// The pictures start at the widget's corner and are a little smaller than it: 120 of the pad's 125
// pixels, so 5 pixels at the right and bottom stay in the window colour.
constexpr QSize kPadPicture(120, 120);
constexpr QSize kStripPicture(39, 120);

const QColor kFace(250, 250, 244);
const QColor kInk(40, 40, 40);

}  // namespace

JogSurface::JogSurface(JogModel& jog, int strip, QWidget* parent) : QWidget(parent), jog_(jog), strip_(strip) {
  setFixedSize(isPad() ? kPadSize : kStripSize);
  setToolTip(isPad() ? QStringLiteral("Left-Click And Drag To Jog Or Right-Click To Select An Axis Combination")
                     : QStringLiteral("Left-Click And Drag Up And Down To Jog"));
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive) stop();
  });
}

JogSurface::~JogSurface() { setDragging(false); }

void JogSurface::drive(QMouseEvent* event, bool press) {
  const QPointF at = event->position();
  // Exactly the left button: with the right one held as well, buttons() is a combination and this
  // is false, though the drag still counts as on below.
  const bool leftAlone = event->buttons() == Qt::LeftButton;
  Pointer p;
  if (isPad())
    p = press ? jog_.padPress(at.x(), at.y(), event->button() == Qt::RightButton, leftAlone)
              : jog_.padMove(at.x(), at.y(), leftAlone);
  else
    p = jog_.lensMove(strip_, at.x(), at.y(), leftAlone);
  takePointer(int(p));
  // Taken from the buttons still down after the event: a move without a button switches the event
  // filter off again.
  setDragging(event->buttons() != Qt::NoButton);
}

void JogSurface::takePointer(int pointer) {
  switch (Pointer(pointer)) {
    case Pointer::Crosshair:
      setCursor(Qt::CrossCursor);
      break;
    case Pointer::Arrow:
      setCursor(Qt::ArrowCursor);
      break;
    case Pointer::Unchanged:
      break;
  }
}

void JogSurface::mousePressEvent(QMouseEvent* event) { drive(event, true); }

void JogSurface::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a button come only from tracking; the pad reacts to them as to a drag that ended.
  drive(event, false);
}

void JogSurface::mouseReleaseEvent(QMouseEvent*) { stop(); }

void JogSurface::stop() {
  // The filter goes first, so nothing the model does in its release call comes back through
  // eventFilter(). The release is sent even when no drag was on, so the model may get it more than
  // once.
  setDragging(false);
  if (isPad())
    jog_.padRelease();
  else
    jog_.lensRelease(strip_);
}

void JogSurface::setDragging(bool on) {
  if (on == dragging_) return;
  dragging_ = on;
  // While a drag lasts, every mouse event of the application passes here first.
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool JogSurface::eventFilter(QObject* watched, QEvent* event) {
  // The grab has gone elsewhere: a button reached another widget, or a popup opened.
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && w != this) {
    const QEvent::Type t = event->type();
    const bool button = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease;
    // A tool tip window has its own type, Qt::ToolTip, so showing one does not end the drag.
    const bool popup = t == QEvent::Show && w->windowType() == Qt::Popup;
    if (button || popup) stop();
  }
  // The event is watched, not consumed: the other widget still gets its press.
  return false;
}

void JogSurface::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) stop();
  QWidget::changeEvent(event);
}

void JogSurface::hideEvent(QHideEvent* event) {
  stop();
  QWidget::hideEvent(event);
}

bool JogSurface::event(QEvent* event) {
  // A modal box takes the input, or the window loses it (WindowDeactivate reaches every visible child).
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate) stop();
  return QWidget::event(event);
}

// --- pictures -----------------------------------------------------------------

void JogSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().window());
  if (isPad())
    drawPad(p);
  else
    drawStrip(p);
}

void JogSurface::drawPad(QPainter& p) const {
  const QRect pic(QPoint(0, 0), kPadPicture);
  p.fillRect(pic, kFace);
  p.setPen(QPen(kInk, 1));
  p.drawRect(pic.adjusted(0, 0, -1, -1));
  const int c = 60;
  p.setPen(QPen(kInk, 2));
  // The cross spans 14 to 106, which leaves 14 pixels at either end for the letters.
  p.drawLine(c, 14, c, 106);
  p.drawLine(14, c, 106, c);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(c - 10, 0, 20, 14), Qt::AlignCenter, QStringLiteral("U"));
  p.drawText(QRect(c - 10, 106, 20, 14), Qt::AlignCenter, QStringLiteral("D"));
  p.drawText(QRect(0, c - 22, 30, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CCW"));
  p.drawText(QRect(90, c - 22, 30, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("CW"));
}

void JogSurface::drawStrip(QPainter& p) const {
  const QRect pic(QPoint(0, 0), kStripPicture);
  p.fillRect(pic, kFace);
  p.setPen(QPen(kInk, 1));
  p.drawRect(pic.adjusted(0, 0, -1, -1));
  p.setPen(QPen(kInk, 2));
  p.drawLine(4, 60, 35, 60);
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  const bool zoom = strip_ == Zoom1Strip || strip_ == Zoom2Strip;
  p.drawText(QRect(0, 62, 39, 12), Qt::AlignCenter, zoom ? QStringLiteral("ZOOM") : QStringLiteral("FOCUS"));
  if (zoom) {
    p.drawText(QRect(0, 2, 39, 12), Qt::AlignCenter, QStringLiteral("IN"));
    p.drawText(QRect(0, 106, 39, 12), Qt::AlignCenter, QStringLiteral("OUT"));
    return;
  }
  // An arrow up above the centre line and one down below it.
  const auto arrow = [&p](int tipY, int baseY) {
    p.drawLine(19, tipY, 19, baseY);
    // The barbs lean from the tip back towards the base: for the tip at 10 they end at y = 16, for
    // the one at 110 at y = 104.
    const int d = tipY < baseY ? 6 : -6;
    p.drawLine(19, tipY, 13, tipY + d);
    p.drawLine(19, tipY, 25, tipY + d);
  };
  arrow(10, 48);
  arrow(110, 78);
}

}  // namespace vt
