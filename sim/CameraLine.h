#pragma once
// One of the unit's camera ports with the camera on it. The unit sends the
// passthrough bytes out at the port's baud rate; the camera hears them one
// byte time apart and answers on the same line. The unit collects what the
// camera sends and takes an answer as complete once the camera has been
// quiet for the port's response timeout; only then is it handed to the polls.
//
// The simulated camera listens at 9600 baud, RS-232. A port that is disabled
// (baud index 0), set to another rate or level, or whose camera has no power
// carries nothing the camera understands, so no answer comes back.

#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "SimCamera.h"

namespace vt::sim {

inline constexpr std::uint8_t kCameraLineSettings = 0x01;  // baud index 1 (9600), RS-232
inline constexpr qint64 kTimeoutStepUs = 9000;

// The port's settings as they bear on the line: baud index bits 0-2, level bit 5.
struct LineSettings {
  std::uint8_t settings = 0;
  std::uint8_t timeoutSteps = 0;  // response timeout, steps of 9 ms
  bool powered = false;

  bool enabled() const { return (settings & 0x07) != 0; }
  bool cameraUnderstands() const { return powered && (settings & 0x27) == kCameraLineSettings; }
  qint64 byteUs() const;   // ten bits a byte at the port's rate
  qint64 quietUs() const;  // the response timeout, at least one step
};

class CameraLine {
 public:
  // The unit puts data on the line at nowUs.
  void send(std::span<const std::uint8_t> data, qint64 nowUs, const LineSettings& line);
  // Moves every answer complete by nowUs to the end of out, keeping out at most maxBytes long.
  void collect(qint64 nowUs, const LineSettings& line, std::vector<std::uint8_t>& out, std::size_t maxBytes);

  const SimCamera& camera() const { return camera_; }

 private:
  struct Timed {
    qint64 atUs;  // when the byte has fully arrived at the unit
    std::uint8_t byte;
  };
  void put(const std::vector<CameraSaid>& said, qint64 byteUs);

  SimCamera camera_;
  std::deque<Timed> fromCamera_;
  qint64 toCameraFreeUs_ = 0;
  qint64 fromCameraFreeUs_ = 0;
};

}  // namespace vt::sim
