#include "MoveRow.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vt {

namespace {

constexpr int kFieldWidth = 8;
constexpr std::array<const char*, 6> kHeadings{"Pan Des", "Pan Ang", "Pan Diff", "Tilt Des", "Tilt Ang", "Tilt Diff"};

// "#0.0" right-aligned in a field of 8; a longer text keeps its first 8 characters.
QString field(float value) {
  return QString::number(double(value), 'f', 1).rightJustified(kFieldWidth, QLatin1Char(' '), true);
}

}  // namespace

QString MoveRow(float panDes, float panAng, float tiltDes, float tiltAng) {
  const float dp = panDes - panAng;
  const float dt = tiltDes - tiltAng;
  return field(panDes) + QLatin1Char(' ') + field(panAng) + QLatin1Char(' ') + field(dp) + QLatin1String("  ") +
         field(tiltDes) + QLatin1Char(' ') + field(tiltAng) + QLatin1Char(' ') + field(dt);
}

QString MoveHeadings() {
  QString line;
  for (int k = 0; k < int(kHeadings.size()); ++k) {
    // Fields of 8, one space between them, two between the pan and the tilt group.
    const int end = kFieldWidth * (k + 1) + k + (k >= 3 ? 1 : 0);
    const QString text = QLatin1String(kHeadings[std::size_t(k)]);
    const int start = std::max(int(line.size()) + (line.isEmpty() ? 0 : 1), end - int(text.size()));
    line += QString(start - line.size(), QLatin1Char(' ')) + text;
  }
  return line;
}

QString MoveRowsCsv(const std::deque<QString>& rows) {
  QStringList headings;
  for (const char* h : kHeadings) headings << QLatin1String(h);
  QString csv = headings.join(QLatin1Char(',')) + QLatin1Char('\n');
  // Every field is a number padded with spaces, so the fields are the words of the row.
  for (const QString& row : rows) csv += row.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(',')) + QLatin1Char('\n');
  return csv;
}

QString MoveRowsText(const std::deque<QString>& rows) {
  QString text = MoveHeadings() + QLatin1Char('\n');
  for (const QString& row : rows) text += row + QLatin1Char('\n');
  return text;
}

QString MaxDevText(float degrees) { return QString::number(double(degrees), 'f', 2); }
QString AvgDevText(float degrees) { return QString::number(double(degrees), 'f', 3); }

}  // namespace vt
