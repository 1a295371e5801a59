#pragma once
// The one digit-spinner rule of every angle entry: five spinners under a
// display, spinner k steps it by 0.01 x 10^k degrees. After a step only the
// bound in its direction is checked, and a value beyond it becomes the bound.

#include <array>

namespace vt {

// The six entry displays that the rule serves.
enum class SpinDisplay { PanDes, TiltDes, PanCor, TiltCor, PanPre, TiltPre };

inline constexpr int kSpinDigits = 5;

// The soft limits as the spinners see them, in single precision as stored.
struct LimitValues {
  float panMin = 0, panMax = 0, tiltMin = 0, tiltMax = 0;
  bool contRotation = false;
};

struct SpinBounds {
  float lower = 0;
  float upper = 0;
};

// The bounds of a display: the move-to pan entry is bounded only by the angle
// field while pan turns continuously; the offsets have fixed bounds; the
// preset pan entry keeps the pan limits even then.
SpinBounds spinBounds(SpinDisplay display, const LimitValues& limits);

// One notification of spinner `digit` (0 = hundredths .. 4 = hundreds), up or down.
double spinDigit(double value, int digit, bool up, SpinBounds bounds);

// A pan and a tilt display with their spinners.
class AngleEntry {
 public:
  AngleEntry(SpinDisplay pan, SpinDisplay tilt) : kinds_{pan, tilt} {}
  double value(int axis) const { return values_[axis & 1]; }
  void set(double pan, double tilt) { values_ = {pan, tilt}; }
  // Returns whether the value changed.
  bool spin(int axis, int digit, bool up, const LimitValues& limits);

 private:
  std::array<SpinDisplay, 2> kinds_;
  std::array<double, 2> values_{};
};

}  // namespace vt
