/*
 * Times the bytes between the unit and the camera in microseconds. Sent bytes reach the camera one
 * by one with their arrival times, and what it says back is queued with arrival times of its own.
 * Collecting cuts that queue at the quiet gaps and hands over the runs that are finished.
 */
#include "CameraLine.h"

#include <algorithm>
#include <array>

namespace vt::sim {

namespace {

constexpr std::array<qint64, 8> kPortBaud{0, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

}  // namespace

qint64 LineSettings::byteUs() const {
  const qint64 baud = kPortBaud[settings & 0x07];
  // Rounded up to whole microseconds: 9600 baud gives 1042, not 1041. The disabled port's 0 never
  // reaches the division.
  return baud ? (10 * 1'000'000 + baud - 1) / baud : 0;
}

qint64 LineSettings::quietUs() const { return std::max<qint64>(timeoutSteps, 1) * kTimeoutStepUs; }

void CameraLine::send(std::span<const std::uint8_t> data, qint64 nowUs, const LineSettings& line) {
  if (!line.enabled()) return;
  const qint64 byteUs = line.byteUs();
  qint64 at = std::max(nowUs, toCameraFreeUs_);
  for (std::uint8_t b : data) {
    at += byteUs;
    if (line.cameraUnderstands()) put(camera_.hear(b, at), byteUs);
  }
  toCameraFreeUs_ = at;
}

void CameraLine::put(const std::vector<CameraSaid>& said, qint64 byteUs) {
  for (const CameraSaid& s : said) {
    qint64 at = std::max(s.atUs, fromCameraFreeUs_);
    for (std::uint8_t b : s.bytes) {
      at += byteUs;
      fromCamera_.push_back({at, b});
    }
    fromCameraFreeUs_ = at;
  }
}

void CameraLine::collect(qint64 nowUs, const LineSettings& line, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  if (!line.enabled()) {
    fromCamera_.clear();  // the unit does not listen on a disabled port
    return;
  }
  if (line.cameraUnderstands()) put(camera_.advance(nowUs), line.byteUs());
  const qint64 quiet = line.quietUs();
  while (!fromCamera_.empty()) {
    std::size_t end = 0;
    while (end + 1 < fromCamera_.size() && fromCamera_[end + 1].atUs - fromCamera_[end].atUs < quiet) ++end;
    // The run's last byte must itself be followed by the quiet time: with one step, a byte at 5000
    // holds its run back until 14000.
    if (fromCamera_[end].atUs + quiet > nowUs) return;
    for (std::size_t i = 0; i <= end; ++i)
      if (out.size() < maxBytes) out.push_back(fromCamera_[i].byte);
    fromCamera_.erase(fromCamera_.begin(), fromCamera_.begin() + std::ptrdiff_t(end + 1));
  }
}

}  // namespace vt::sim
