#include "MoveRow.h"

namespace vt {

namespace {

constexpr int kFieldWidth = 8;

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

QString MaxDevText(float degrees) { return QString::number(double(degrees), 'f', 2); }
QString AvgDevText(float degrees) { return QString::number(double(degrees), 'f', 3); }

}  // namespace vt
