#pragma once
// Whether a list's rows (or a label's text) stand in fixed columns as drawn:
// in the widget's font, the first k characters of every line take k times
// the width of one character, whatever the characters are.

#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QStringList>

namespace vt::test {

inline bool linesKeepColumns(const QFont& font, const QStringList& lines) {
  const QFontMetricsF m(font);
  const qreal one = m.horizontalAdvance(QLatin1Char('0'));
  for (const QString& line : lines)
    for (qsizetype k = 1; k <= line.size(); ++k)
      if (qAbs(m.horizontalAdvance(line.left(k)) - k * one) > 0.5) {
        qWarning("not in columns at %lld of \"%s\" in %s", qlonglong(k), qPrintable(line),
                 qPrintable(QFontInfo(font).family()));
        return false;
      }
  return !lines.isEmpty();
}

inline bool keepsColumns(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return linesKeepColumns(list->font(), lines);
}

inline bool keepsColumns(const QLabel* label) { return linesKeepColumns(label->font(), label->text().split('\n')); }

}  // namespace vt::test
