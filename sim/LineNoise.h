#pragma once
// A noisy line between the station and the unit: bit errors at a given rate,
// bytes lost, stray bytes inserted, and bursts in which every byte arrives as
// garbage. Every byte that crosses the line, either way, passes through it.
// Seeded, so the same settings give the same noise every run.

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace vt::sim {

struct NoiseSettings {
  double bitErrorRate = 0;  // each bit flipped with this probability
  double dropRate = 0;      // each byte lost with this probability
  double insertRate = 0;    // a random byte follows each byte with this probability
};

class LineNoise {
 public:
  explicit LineNoise(std::uint64_t seed = 20231);

  const NoiseSettings& settings() const { return settings_; }
  void setSettings(const NoiseSettings& s);
  // Every byte that crosses the line, either way, from fromUs until untilUs
  // arrives as a random byte.
  void burst(std::int64_t fromUs, std::int64_t untilUs);
  bool bursting(std::int64_t atUs) const { return atUs >= burstFromUs_ && atUs < burstUntilUs_; }
  // Nothing to do from atUs on: the line passes every byte unchanged.
  bool quiet(std::int64_t atUs) const { return !active_ && atUs >= burstUntilUs_; }

  // One byte crosses the line, having fully arrived at atUs: appends what arrives at the other end.
  void pass(std::uint8_t byte, std::int64_t atUs, std::vector<std::uint8_t>& out);

  // Bytes that arrived otherwise than they were sent (changed, lost or inserted), so far.
  std::uint64_t harmed() const { return harmed_; }

 private:
  void drawNextBitError();
  bool chance(double p) { return p > 0 && unit_(rng_) < p; }

  NoiseSettings settings_;
  bool active_ = false;
  std::mt19937_64 rng_;
  std::uniform_real_distribution<double> unit_{0.0, 1.0};
  std::int64_t bitsToNextError_ = 0;  // bits that pass unharmed before the next flip
  std::int64_t burstFromUs_ = 0;
  std::int64_t burstUntilUs_ = 0;
  std::uint64_t harmed_ = 0;
};

}  // namespace vt::sim
