/*
 * Paints a cell either by calling its draw function or by copying an image of it, whichever the
 * painter allows. paint() asks pixelForPixel() first, then searches the column's short list of
 * texts; makePicture() runs the same draw function on an image the size of the cell.
 */
#include "FrameViewCells.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// A shift by a fraction of a pixel, say 10.5, could smooth glyph edges differently in drawing and
// in copying.
bool wholePixels(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

}  // namespace

QImage::Format pixelForPixel(QPainter& p) {
  const QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()) return QImage::Format_Invalid;
  QPaintDevice* device = engine->paintDevice();
  if (device->devType() != QInternal::Image) return QImage::Format_Invalid;
  if (!wholePixels(p.deviceTransform()) || p.opacity() != 1.0 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver || p.hasClipping())
    return QImage::Format_Invalid;
  return static_cast<QImage*>(device)->format();
}

QImage pictureFor(const QPaintDevice& device, const QSize& size, QImage::Format format) {
  QImage picture(size, format);
  // Dots per metre: 96 dpi is 96 / 0.0254, rounded to 3780.
  picture.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
  picture.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
  return picture;
}

QImage CellPictures::makePicture(QPainter& p, const QRect& cell, QImage::Format format, const QColor& background,
                                 const Draw& draw) {
  QImage picture = pictureFor(*p.device(), cell.size(), format);
  picture.fill(background);
  QPainter q(&picture);
  q.setRenderHints(p.renderHints());
  q.setFont(p.font());
  q.setPen(p.pen());
  // The draw function works in the view's coordinates, so the cell's corner is moved to the
  // image's origin.
  q.translate(-cell.topLeft());
  draw(q);
  return picture;
}

void CellPictures::paint(QPainter& p, int column, const QRect& cell, const QColor& background, const QString& text,
                         const Draw& draw) {
  const QImage::Format format = background.alpha() == 255 ? pixelForPixel(p) : QImage::Format_Invalid;
  if (format == QImage::Format_Invalid || cell.isEmpty() || column < 0) return draw(p);
  if (columns_.size() <= std::size_t(column)) columns_.resize(std::size_t(column) + 1);
  std::vector<Cell>& kept = columns_[std::size_t(column)];
  const QRgb pen = p.pen().color().rgba();
  const auto it = std::find_if(kept.begin(), kept.end(), [&](const Cell& c) {
    return c.size == cell.size() && c.background == background.rgba() && c.pen == pen && c.format == format &&
           c.text == text;
  });
  // A new text only leaves its key. The list is ordered by last use, so the entry dropped when a
  // ninth comes is the one unseen longest.
  if (it == kept.end()) {
    draw(p);
    kept.insert(kept.begin(), Cell{text, cell.size(), background.rgba(), pen, format, {}});
    if (kept.size() > kKeptPerColumn) kept.pop_back();
    return;
  }
  std::rotate(kept.begin(), it, it + 1);  // the latest seen first
  Cell& c = kept.front();
  // A null picture here means this is the second sighting; the picture includes the background, so
  // copying it covers the cell.
  if (c.picture.isNull()) c.picture = makePicture(p, cell, format, background, draw);
  p.drawImage(cell.topLeft(), c.picture);
}

void CellPictures::clear() { columns_.clear(); }

int CellPictures::pictures() const {
  int n = 0;
  for (const auto& kept : columns_)
    n += int(std::count_if(kept.begin(), kept.end(), [](const Cell& c) { return !c.picture.isNull(); }));
  return n;
}

}  // namespace vt
