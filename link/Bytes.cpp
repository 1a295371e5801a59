#include "Bytes.h"

#include <algorithm>
#include <cmath>

namespace vt {

std::int16_t encodeAngle(double degrees) {
  // Through whole hundredths first: an entry shows two decimals, and one that
  // reads 12.25 must go out as the even tenth even when the double holding it
  // lies a hair above or below 12.25 after a few steps of 0.01.
  const double h = std::nearbyint(degrees * 100.0);
  if (std::isnan(h)) return 0;
  const auto hundredths = static_cast<long long>(std::clamp(h, -327680.0, 327670.0));
  // Hundredths to tenths, a remainder of exactly 5 to the even tenth.
  long long tenths = hundredths / 10;
  long long rest = hundredths % 10;
  if (rest < 0) {
    rest += 10;
    tenths -= 1;
  }
  if (rest > 5 || (rest == 5 && (tenths & 1) != 0)) tenths += 1;
  return static_cast<std::int16_t>(tenths);
}

}  // namespace vt
