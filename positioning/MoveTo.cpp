/*
 * Keeps a pan and tilt entry with two hold flags, signalling only real changes, and turns the
 * entry or a caller's own angles into move payloads queued on the link.
 */
#include "MoveTo.h"

#include "MoveCommands.h"

#include <algorithm>
#include <cmath>

namespace vt {

MoveTo::MoveTo(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {}

void MoveTo::setEntry(double pan, double tilt) {
  if (pan == panEntry() && tilt == tiltEntry()) return;
  entry_.set(pan, tilt);
  emit entryChanged();
}

void MoveTo::spin(int axis, int digit, bool up) {
  if (entry_.spin(axis, digit, up, limits_)) emit entryChanged();
}

void MoveTo::setHoldPan(bool on) {
  if (holdPan_ == on) return;
  holdPan_ = on;
  emit holdChanged();
}

void MoveTo::setHoldTilt(bool on) {
  if (holdTilt_ == on) return;
  holdTilt_ = on;
  emit holdChanged();
}

bool MoveTo::moveAbsolute() {
  return link_.command(MoveAbsoluteCommand(panEntry(), tiltEntry(), holdPan_, holdTilt_));
}
// The hold flags take no part here; both entries go out as offsets.
bool MoveTo::moveDelta() { return link_.command(MoveDeltaCommand(panEntry(), tiltEntry())); }
std::optional<std::pair<double, double>> MoveTo::moveBounded(double pan, double tilt, bool delta) {
  const auto bounded = [this](double v, SpinDisplay d) {
    const SpinBounds b = spinBounds(d, limits_);
    // Rounding comes before clamping so that it cannot carry a value past a bound: 12.346 becomes
    // 12.35, then 12.25 if that is the upper bound.
    return std::clamp(std::round(v * 100.0) / 100.0, double(b.lower), double(b.upper));
  };
  const double p = bounded(pan, SpinDisplay::PanDes), t = bounded(tilt, SpinDisplay::TiltDes);
  // Holds are passed as false, so the entry's hold flags cannot pin an axis of this move.
  const bool queued = link_.command(delta ? MoveDeltaCommand(p, t) : MoveAbsoluteCommand(p, t, false, false));
  if (!queued) return std::nullopt;
  return std::pair{p, t};
}

bool MoveTo::moveToCenter() { return link_.command(MoveToCenterCommand()); }
bool MoveTo::moveHome() { return link_.command(MoveHomeCommand()); }

}  // namespace vt
