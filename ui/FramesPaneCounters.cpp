#include "FramesPaneCounters.h"

#include "FrameViewCells.h"

#include <QPaintEvent>
#include <QPainter>

namespace vt {

void KeptGroupBox::paintEvent(QPaintEvent* event) {
  if (keeping_) return QGroupBox::paintEvent(event);
  QPainter p(this);
  const QImage::Format format = pixelForPixel(p);
  if (!kept_.isNull() && kept_.format() == format) {
    p.drawImage(event->rect().topLeft(), kept_, event->rect());
    return;
  }
  p.end();
  QGroupBox::paintEvent(event);
  const QBrush window = palette().brush(backgroundRole());
  const bool keepable = format != QImage::Format_Invalid && window.style() == Qt::SolidPattern && window.isOpaque();
  forget();
  if (!keepable) return;
  // Made after this paint, not within it.
  wanted_ = format;
  QMetaObject::invokeMethod(this, &KeptGroupBox::keep, Qt::QueuedConnection);
}

// The window's background under the box, then the box as the style draws
// it, without what is in it.
void KeptGroupBox::keep() {
  if (wanted_ == QImage::Format_Invalid) return;
  QImage picture = pictureFor(*this, size(), wanted_);
  wanted_ = QImage::Format_Invalid;
  keeping_ = true;
  render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  keeping_ = false;
  kept_ = picture;
}

void KeptGroupBox::forget() {
  kept_ = QImage();
  wanted_ = QImage::Format_Invalid;
}

void KeptGroupBox::resizeEvent(QResizeEvent* event) {
  forget();
  QGroupBox::resizeEvent(event);
}

void KeptGroupBox::changeEvent(QEvent* event) {
  // Whatever the style draws from.
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange:
      forget();
      break;
    default:
      break;
  }
  QGroupBox::changeEvent(event);
}

}  // namespace vt
