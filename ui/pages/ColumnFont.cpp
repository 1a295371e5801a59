#include "ColumnFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace vt::pages {

namespace {

// The characters of the rows and their headings: numbers, signs, blanks and letters.
const QString kSample = QStringLiteral("0123456789 .-+#ADEFINPTYZadegilnrstfiWMm()");

// A candidate counts only when the font found for it is that family, not a stand-in.
bool installed(const QFont& f, const QString& family) {
  return QFontInfo(f).family().compare(family, Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList columnFontCandidates() {
  return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono"),
          QStringLiteral("Courier New")};
}

bool keepsColumns(const QFont& font) {
  const QFontMetricsF m(font);
  const qreal width = m.horizontalAdvance(kSample[0]);
  if (width <= 0) return false;
  for (const QChar c : kSample)
    if (!qFuzzyCompare(m.horizontalAdvance(c), width)) return false;
  return true;
}

QFont columnFont(qreal pointSize) {
  for (const QString& family : columnFontCandidates()) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    if (installed(f, family) && keepsColumns(f)) return f;
  }
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSizeF(pointSize);
  return f;
}

}  // namespace vt::pages
