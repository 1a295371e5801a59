#include "Bytes.h"

#include <cfenv>
#include <cmath>

namespace vt {

std::int16_t encodeAngle(double degrees) {
  const double tenths = degrees * 10.0;
  // nearbyint honours the current rounding mode, which is round-half-even by default.
  double r = std::nearbyint(tenths);
  if (std::isnan(r)) r = 0;
  if (r > 32767.0) r = 32767.0;
  if (r < -32768.0) r = -32768.0;
  return static_cast<std::int16_t>(r);
}

}  // namespace vt
