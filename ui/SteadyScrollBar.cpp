#include "SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace vt {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::look() const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

// A range and a value are often set one after the other; the bar is looked
// at once both are, and repainted only if it would look different.
void SteadyScrollBar::sliderChange(SliderChange change) {
  if (change != SliderValueChange && change != SliderRangeChange) return QScrollBar::sliderChange(change);
  if (held_) {
    changedWhileHeld_ = true;
    return;
  }
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        check();
      },
      Qt::QueuedConnection);
}

void SteadyScrollBar::hold() { held_ = true; }

void SteadyScrollBar::settle() {
  held_ = false;
  if (!changedWhileHeld_) return;
  changedWhileHeld_ = false;
  check();
}

void SteadyScrollBar::check() {
  if (look() != drawn_) update();
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
  drawn_ = look();
  QScrollBar::paintEvent(event);
}

}  // namespace vt
