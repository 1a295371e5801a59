/*
 * Steps an angle entry by one decimal digit and stops it at the bounds of its display.
 * AngleEntry::spin() picks the bounds with spinBounds(), which depend on the current limits, and
 * spinDigit() does the arithmetic.
 */
#include "DigitSpinner.h"

#include "AngleField.h"

#include <cmath>

namespace vt {

namespace {
constexpr SpinBounds kFieldBounds{float(kFieldMin), float(kFieldMax)};
constexpr SpinBounds kPanOffsetBounds{-180.0f, 180.0f};
constexpr SpinBounds kTiltOffsetBounds{-90.0f, 90.0f};
}  // namespace

SpinBounds spinBounds(SpinDisplay display, const LimitValues& l) {
  switch (display) {
    case SpinDisplay::PanDes:
      return l.contRotation ? kFieldBounds : SpinBounds{l.panMin, l.panMax};
    case SpinDisplay::PanPre:
      return {l.panMin, l.panMax};
    case SpinDisplay::TiltDes:
    case SpinDisplay::TiltPre:
      return {l.tiltMin, l.tiltMax};
    case SpinDisplay::PanCor:
      return kPanOffsetBounds;
    case SpinDisplay::TiltCor:
      return kTiltOffsetBounds;
  }
  return kFieldBounds;
}

double spinDigit(double value, int digit, bool up, SpinBounds bounds) {
  if (digit < 0 || digit >= kSpinDigits) return value;
  // Digit 0 steps by 0.01 and digit 4 by 100.
  const double step = std::pow(10.0, digit) / 100.0;
  // Kept on whole hundredths, as the display shows it, so that steps do not drift.
  const double next = std::nearbyint((up ? value + step : value - step) * 100.0) / 100.0;
  // Compared in single precision against the stored bounds.
  if (up && float(next) > bounds.upper) return bounds.upper;
  // Stepping up from 179.95 with digit 1 gives 180.05, which an upper bound of 180 turns into 180.
  if (!up && float(next) < bounds.lower) return bounds.lower;
  return next;
}

bool AngleEntry::spin(int axis, int digit, bool up, const LimitValues& limits) {
  double& v = values_[axis & 1];
  const double next = spinDigit(v, digit, up, spinBounds(kinds_[axis & 1], limits));
  // At its bound a further step gives the same value, so the caller sees no change.
  if (next == v) return false;
  v = next;
  return true;
}

}  // namespace vt
