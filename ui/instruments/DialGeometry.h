#pragma once
// The arithmetic of a round dial, kept apart from the drawing so it can be
// tested by itself: where a scale value stands on the dial, which value lies
// under a point, where the ticks go and which needle a point touches.
//
// Angles are clock angles in degrees: 0 points to twelve o'clock and they grow
// clockwise, so a point at clock angle a and radius r lies at
// centre + r * (sin a, -cos a) in widget coordinates (y grows downwards).

#include <QList>
#include <QPointF>

namespace vt::dial {

// One scale laid on the dial: its values run from min to max while the angle
// runs from startDeg to startDeg + sweepDeg (a negative sweep runs
// anticlockwise). A sweep of a whole turn puts min and max on the same spot.
struct ScaleArc {
  double min = 0;
  double max = 100;
  double startDeg = 0;
  double sweepDeg = 360;
};

// The clock angle of a scale value; values beyond the ends stand at the ends.
double angleOf(const ScaleArc& arc, double value);

// The scale value at a clock angle. Angles the arc does not cover give the
// nearer end; on a whole-turn arc every angle is covered.
double valueAt(const ScaleArc& arc, double clockDeg);

// The clock angle of a point seen from the centre, in [0, 360).
double clockAngle(QPointF centre, QPointF point);

// The point at a clock angle and a radius from the centre.
QPointF pointAt(QPointF centre, double radius, double clockDeg);

// The values from first to last (both included when last lies on the step
// from first) a step apart; empty when the step is not positive or last lies
// below first. The last value is taken when it lies within a millionth of a
// step of the grid, so rounding in the step does not lose it.
QList<double> steps(double first, double last, double step);

// The minor ticks of a scale: the values of [min, max] on the grid of `step`
// that passes through `anchor` (the first labelled value), so minor and
// labelled ticks coincide.
QList<double> minorTicks(double min, double max, double anchor, double step);

// A needle as the hit test sees it: a straight stroke at a clock angle from an
// inner to an outer radius.
struct NeedleStroke {
  double clockDeg = 0;
  double innerRadius = 0;
  double outerRadius = 0;
  bool hittable = true;
};

// The distance from a point to a needle's stroke.
double distanceToStroke(QPointF centre, const NeedleStroke& needle, QPointF point);

// The index of the hittable needle nearest to the point within `tolerance`,
// or -1. Among needles equally near the one with the higher index wins, since
// it is drawn on top.
int needleAt(QPointF centre, const QList<NeedleStroke>& needles, QPointF point, double tolerance);

}  // namespace vt::dial
