#pragma once
// A camera on one of the unit's camera ports. It speaks the packet command
// set that many serial PTZ and block cameras share: a packet starts with the
// camera's address byte (0x81 for camera 1 of a chain, 0x88 to all) and ends
// with 0xFF. It acknowledges a command (90 4z FF, z the socket), reports its
// completion (90 5z FF), answers inquiries (90 50 ... FF) with its zoom and
// focus position, its power and focus mode, and answers what it does not know
// with a syntax error (90 60 02 FF). Any other text is taken as ASCII lines,
// which it echoes when their CR or LF arrives.
//
// Its zoom and focus drives move in time: a continuous drive runs until a
// stop or the end of its range, a direct drive runs to its target and
// reports completion when it arrives. Times are microseconds of the unit's clock.

#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt::sim {

// Bytes the camera starts to send at atUs.
struct CameraSaid {
  qint64 atUs = 0;
  std::vector<std::uint8_t> bytes;
};

inline constexpr int kZoomWide = 0x0000, kZoomTele = 0x4000;
inline constexpr int kFocusFar = 0x1000, kFocusNear = 0xC000;

// One lens drive: position over time, clamped to its range.
struct LensDrive {
  int lo = 0, hi = 0;
  int from = 0;  // position at sinceUs
  qint64 sinceUs = 0;
  int unitsPerSecond = 0;     // signed: towards hi when positive
  std::optional<int> target;  // a direct move stops here

  int at(qint64 nowUs) const;
  void run(qint64 nowUs, int velocity, std::optional<int> to = std::nullopt);
  void stop(qint64 nowUs) { run(nowUs, 0); }
  qint64 arrivalUs() const;  // of a direct move
};

class SimCamera {
 public:
  SimCamera();

  // One byte fully received by the camera at atUs; what it sends in answer.
  std::vector<CameraSaid> hear(std::uint8_t byte, qint64 atUs);
  // What the camera sends by nowUs without being asked: completions of direct moves.
  std::vector<CameraSaid> advance(qint64 nowUs);

  int zoomAt(qint64 nowUs) const { return zoom_.at(nowUs); }
  int focusAt(qint64 nowUs) const { return focus_.at(nowUs); }
  bool poweredOn() const { return on_; }
  bool autoFocus() const { return autoFocus_; }

 private:
  struct Socket {
    bool busy = false;
    int drive = -1;  // 0 zoom, 1 focus
    qint64 doneUs = 0;
  };

  void onPacket(qint64 atUs, std::vector<CameraSaid>& out);
  void onLine(qint64 atUs, std::vector<CameraSaid>& out);
  void command(qint64 atUs, std::vector<CameraSaid>& out);
  void inquiry(qint64 atUs, std::vector<CameraSaid>& out);
  bool driveCommand(qint64 atUs, std::vector<CameraSaid>& out);
  void directMove(int drive, int target, qint64 atUs, std::vector<CameraSaid>& out);
  void settleFocus(qint64 atUs);  // focus runs to where the scene is sharp
  void cancelMovesOf(int drive, qint64 atUs, std::vector<CameraSaid>& out);
  void done(qint64 atUs, std::vector<CameraSaid>& out);  // acknowledge and complete at once
  void error(std::uint8_t socket, std::uint8_t code, qint64 atUs, std::vector<CameraSaid>& out);
  LensDrive& drive(int d) { return d == 0 ? zoom_ : focus_; }

  LensDrive zoom_, focus_;
  std::array<Socket, 2> sockets_;
  bool on_ = true;
  bool autoFocus_ = false;
  std::vector<std::uint8_t> packet_;
  bool inPacket_ = false;
  std::vector<std::uint8_t> line_;
};

}  // namespace vt::sim
