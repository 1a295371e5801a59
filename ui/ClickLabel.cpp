/*
 * Turns left-button mouse events on a sunken, centred label into click signals, then passes each
 * event on to QLabel.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

namespace vt {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the label cancels the click. A double-click also ends in a release, so
  // clicked comes both before and after doubleClicked.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace vt
