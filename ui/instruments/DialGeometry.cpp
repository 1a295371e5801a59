/*
 * Converts between scale values, clock angles and points, and finds the needle under a point. The
 * functions keep no state and depend only on their arguments. Inside the arc valueAt() undoes
 * angleOf(); needleAt() measures with distanceToStroke(), which places the stroke's ends through
 * pointAt(), and minorTicks() finds its first tick and leaves the rest to steps().
 */
#include "DialGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::dial {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

double wrap360(double deg) {
  // fmod keeps the sign of its input: -30 stays -30 and is then lifted to 330.
  const double w = std::fmod(deg, 360.0);
  return w < 0 ? w + 360.0 : w;
}

}  // namespace

double angleOf(const ScaleArc& arc, double value) {
  const double span = arc.max - arc.min;
  // An empty range would divide by zero and NaN would pass through the clamp, so both stand at the
  // start, as do infinities.
  if (span == 0 || !std::isfinite(value)) return arc.startDeg;
  const double f = std::clamp((value - arc.min) / span, 0.0, 1.0);
  return arc.startDeg + f * arc.sweepDeg;
}

double valueAt(const ScaleArc& arc, double clockDeg) {
  if (arc.sweepDeg == 0) return arc.min;
  const double sweep = std::abs(arc.sweepDeg);
  // How far the angle lies from the start, going the way the scale runs.
  const double along = wrap360(arc.sweepDeg > 0 ? clockDeg - arc.startDeg : arc.startDeg - clockDeg);
  double f;
  // On a whole turn `along` stays below the sweep, so the seam reads as min.
  if (along <= sweep) {
    f = along / sweep;
  } else {
    // In the gap the arc leaves open: the nearer end.
    const double pastEnd = along - sweep;
    // With start 225 and sweep 270, angle 170 gives along 305: 35 past the end, 55 before the
    // start, so max. A tie gives min.
    const double beforeStart = 360.0 - along;
    f = pastEnd < beforeStart ? 1.0 : 0.0;
  }
  return arc.min + f * (arc.max - arc.min);
}

double clockAngle(QPointF centre, QPointF point) {
  const QPointF d = point - centre;
  return wrap360(std::atan2(d.x(), -d.y()) / kRadPerDeg);
}

QPointF pointAt(QPointF centre, double radius, double clockDeg) {
  const double a = clockDeg * kRadPerDeg;
  return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

QList<double> steps(double first, double last, double step) {
  QList<double> out;
  // The negated comparisons also reject NaN.
  if (!(step > 0) || !(last >= first) || !std::isfinite(first) || !std::isfinite(last)) return out;
  // In doubles 0.3 / 0.1 falls just below 3; the margin keeps that last step.
  const double n = std::floor((last - first) / step + 1e-6);
  if (n > 10000) return out;  // a step too fine to draw
  for (int i = 0; i <= int(n); ++i) out << first + i * step;
  return out;
}

QList<double> minorTicks(double min, double max, double anchor, double step) {
  if (!(step > 0) || !std::isfinite(anchor)) return {};
  // With min 0, anchor 10 and step 4, -2.5 rounds up to -2 and the first tick is 2.
  const double first = anchor + std::ceil((min - anchor) / step - 1e-6) * step;
  return steps(first, max, step);
}

double distanceToStroke(QPointF centre, const NeedleStroke& needle, QPointF point) {
  const QPointF a = pointAt(centre, needle.innerRadius, needle.clockDeg);
  const QPointF b = pointAt(centre, needle.outerRadius, needle.clockDeg);
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  // Clamping measures to the nearer end when the point lies beyond the stroke; a stroke without
  // length counts as a point.
  const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / len2, 0.0, 1.0) : 0.0;
  const QPointF d = point - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

int needleAt(QPointF centre, const QList<NeedleStroke>& needles, QPointF point, double tolerance) {
  int best = -1;
  double bestDist = tolerance;
  for (int i = 0; i < needles.size(); ++i) {
    if (!needles[i].hittable) continue;
    const double d = distanceToStroke(centre, needles[i], point);
    // Starting from the tolerance, this one test both enforces the limit and lets later ties win.
    if (d <= bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

}  // namespace vt::dial
