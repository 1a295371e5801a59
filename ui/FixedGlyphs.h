#pragma once
// Lines of text in a fixed-pitch font drawn as glyphs looked up once: no
// shaping at every paint. The characters of a frame's columns (Latin-1 and
// the ellipsis) are looked up when the font is set; a text with any other
// character, or a font whose glyphs are not all one width, is left to
// QPainter::drawText.

#include <QRawFont>

#include <array>

class QPainter;

namespace vt {

class FixedGlyphs {
 public:
  FixedGlyphs() = default;
  explicit FixedGlyphs(const QFont& font);

  // The width of each character; 0 when the font cannot be drawn this way.
  qreal advance() const { return advance_; }
  // Text cut to at most `chars` characters, its end then an ellipsis.
  static QString elided(const QString& text, int chars);
  // Draws text with its baseline starting at `at`, or falls back to drawText.
  void draw(QPainter& p, const QPointF& at, const QString& text) const;

 private:
  quint32 glyph(char16_t c) const;

  QRawFont raw_;
  std::array<quint32, 256> latin1_{};
  quint32 ellipsis_ = 0;
  qreal advance_ = 0;
};

}  // namespace vt
