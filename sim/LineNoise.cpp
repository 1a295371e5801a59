/*
 * A byte meets the burst first, then loss, bit flips and insertion, with one generator behind them
 * all, so the order of calls shapes the noise.
 */
#include "LineNoise.h"

namespace vt::sim {

LineNoise::LineNoise(std::uint64_t seed) : rng_(seed) {}

void LineNoise::setSettings(const NoiseSettings& s) {
  settings_ = s;
  active_ = s.bitErrorRate > 0 || s.dropRate > 0 || s.insertRate > 0;
  drawNextBitError();
}

void LineNoise::drawNextBitError() {
  // The gap to the next flipped bit is geometric: one draw per error, not one per bit.
  const double p = settings_.bitErrorRate;
  bitsToNextError_ = p > 0 ? std::geometric_distribution<std::int64_t>(p >= 1 ? 1.0 : p)(rng_)
                           : std::numeric_limits<std::int64_t>::max();
}

void LineNoise::burst(std::int64_t fromUs, std::int64_t untilUs) {
  burstFromUs_ = fromUs;
  burstUntilUs_ = untilUs;
}

void LineNoise::pass(std::uint8_t byte, std::int64_t atUs, std::vector<std::uint8_t>& out) {
  if (bursting(atUs)) {
    ++harmed_;
    out.push_back(static_cast<std::uint8_t>(rng_()));
    return;
  }
  if (!active_) {
    out.push_back(byte);
    return;
  }
  if (chance(settings_.dropRate)) {
    ++harmed_;
    return;
  }
  std::uint8_t b = byte;
  // Bit 0 is the lowest. With a gap of 2, bit 2 flips; a new draw of 3 counts from bit 3, so 3 + 2
  // + 1 = 6 and bit 6 flips too.
  while (bitsToNextError_ < 8) {
    b ^= static_cast<std::uint8_t>(1u << bitsToNextError_);
    const std::int64_t at = bitsToNextError_;
    drawNextBitError();
    bitsToNextError_ += at + 1;
  }
  // What is left of the gap carries over into the next byte.
  bitsToNextError_ -= 8;
  if (b != byte) ++harmed_;
  out.push_back(b);
  if (chance(settings_.insertRate)) {
    ++harmed_;
    out.push_back(static_cast<std::uint8_t>(rng_()));
  }
}

}  // namespace vt::sim
