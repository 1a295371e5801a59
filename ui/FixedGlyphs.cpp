/*
 * Looks up the glyph indexes of Latin-1 and the ellipsis once, then places them at multiples of
 * one advance, so that painting a line is a table lookup per character. A zero, as glyph index or
 * as advance, means that drawText must do the work.
 */
#include "FixedGlyphs.h"

#include <QGlyphRun>
#include <QPainter>

namespace vt {

namespace {

constexpr char16_t kEllipsis = 0x2026;

}  // namespace

FixedGlyphs::FixedGlyphs(const QFont& font) : raw_(QRawFont::fromFont(font)) {
  if (!raw_.isValid()) return;
  QString all;
  for (int c = 0; c < 256; ++c) all += QChar(c);
  all += QChar(kEllipsis);
  const QList<quint32> indexes = raw_.glyphIndexesForString(all);
  // The loop below pairs character c with index c, so a font that answers with another count
  // leaves the table empty and advance_ at 0.
  if (indexes.size() != all.size()) return;
  const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
  const qreal width = advances[QLatin1Char('0').unicode()].x();
  for (int c = 0; c < indexes.size(); ++c) {
    // A glyph of another width would not line up: such a character is drawn the slow way.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool usable = !control && indexes[c] != 0 && qFuzzyCompare(advances[c].x(), width);
    if (c < 256)
      latin1_[std::size_t(c)] = usable ? indexes[c] : 0;
    else
      ellipsis_ = usable ? indexes[c] : 0;
  }
  // Without a usable space the advance stays 0, and draw() hands every text to drawText.
  if (latin1_[QLatin1Char(' ').unicode()] != 0 && width > 0) advance_ = width;
}

quint32 FixedGlyphs::glyph(char16_t c) const {
  if (c < 256) return latin1_[c];
  return c == kEllipsis ? ellipsis_ : 0;
}

QString FixedGlyphs::elided(const QString& text, int chars) {
  if (text.size() <= chars) return text;
  if (chars <= 0) return {};
  return text.left(chars - 1) + QChar(kEllipsis);
}

void FixedGlyphs::draw(QPainter& p, const QPointF& at, const QString& text) const {
  if (text.isEmpty()) return;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(text.size());
  positions.reserve(text.size());
  for (qsizetype i = 0; advance_ > 0 && i < text.size(); ++i) {
    const quint32 g = glyph(text[i].unicode());
    if (g == 0) break;
    glyphs << g;
    positions << QPointF(qreal(i) * advance_, 0);
  }
  // One character without a glyph sends the whole line to drawText, never half of it.
  if (glyphs.size() != text.size()) return p.drawText(at, text);
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  p.drawGlyphRun(at, run);
}

}  // namespace vt
