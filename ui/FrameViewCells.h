#pragma once
// The frame view's cells whose text comes again, kept as pictures. Row after
// row the direction, the opcode and its name, the outcome and the fields of a
// standing unit's polls and replies repeat, and copying the picture of a cell
// costs a fraction of drawing its glyphs. A text is drawn directly the first
// time it is seen in its column and kept as a picture from its second time on;
// each column keeps its last few texts.
//
// A picture is made only where it gives exactly the pixels the drawing would:
// a painter that draws on an image of the device's own pixels (moved by whole
// pixels, not scaled) over one opaque colour. Elsewhere every cell is drawn.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace vt {

// The format of the image a painter draws on pixel for pixel (a raster
// image, moved by whole pixels, not scaled, drawn on as it is), or
// Format_Invalid: where a picture made once and copied gives the very pixels
// of drawing again.
QImage::Format pixelForPixel(QPainter& p);
// An image to make such a picture on, with the resolution of the device it
// is for, so that a font sized in points comes out as many pixels high.
QImage pictureFor(const QPaintDevice& device, const QSize& size, QImage::Format format);

class CellPictures {
 public:
  static constexpr std::size_t kKeptPerColumn = 8;

  // Draws a cell's text in the coordinates of the painter it is given, with
  // that painter's pen and font.
  using Draw = std::function<void(QPainter&)>;

  // Paints `text` in `cell` of `column`, over `background`, which the cell is
  // already filled with.
  void paint(QPainter& p, int column, const QRect& cell, const QColor& background, const QString& text,
             const Draw& draw);
  // Forgets every picture: the font changed.
  void clear();
  // The pictures kept, for the tests.
  int pictures() const;

 private:
  struct Cell {
    QString text;
    QSize size;
    QRgb background = 0;
    QRgb pen = 0;
    QImage::Format format = QImage::Format_Invalid;
    QImage picture;  // made the second time the text is seen
  };
  static QImage makePicture(QPainter& p, const QRect& cell, QImage::Format format, const QColor& background,
                            const Draw& draw);

  std::vector<std::vector<Cell>> columns_;
};

}  // namespace vt
