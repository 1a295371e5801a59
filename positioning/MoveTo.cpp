#include "MoveTo.h"

#include "MoveCommands.h"

namespace vt {

MoveTo::MoveTo(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {}

void MoveTo::setEntry(double pan, double tilt) {
  if (pan == PanDesLED() && tilt == TiltDesLED()) return;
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
  return link_.command(MoveAbsoluteCommand(PanDesLED(), TiltDesLED(), holdPan_, holdTilt_));
}
bool MoveTo::moveDelta() { return link_.command(MoveDeltaCommand(PanDesLED(), TiltDesLED())); }
bool MoveTo::moveToCenter() { return link_.command(MoveToCenterCommand()); }
bool MoveTo::moveHome() { return link_.command(MoveHomeCommand()); }

}  // namespace vt
