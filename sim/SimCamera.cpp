/*
 * Simulates a camera that takes one byte at a time and returns the timed packets it would send
 * back. hear() first collects due completions through advance(), then gathers bytes into a packet
 * or a text line; a finished packet is sorted into a cancel, a command or an inquiry. Lens
 * positions are not stepped but computed from the start, speed and time of the last run(). The two
 * sockets track direct moves: directMove() books one, and arrival, a cancel or a clear releases
 * it.
 */
#include "SimCamera.h"

#include <algorithm>

namespace vt::sim {

namespace {

constexpr std::uint8_t kAddress = 0x81;    // the first (and only) camera on its port
constexpr std::uint8_t kBroadcast = 0x88;  // every camera of the chain
constexpr std::uint8_t kReplyHeader = 0x90;
constexpr std::uint8_t kEnd = 0xFF;
constexpr std::size_t kMaxPacket = 16;
constexpr std::size_t kMaxLine = 256;
constexpr qint64 kAckUs = 1000;     // from a command's last byte to its acknowledge
constexpr qint64 kAnswerUs = 2000;  // to an inquiry's answer
constexpr qint64 kEchoUs = 500;
constexpr int kFocusSubject = 0x6000;  // where automatic focus finds the scene sharp

// Error codes of the 90 6z cc FF answer.
constexpr std::uint8_t kLengthError = 0x01, kSyntaxError = 0x02, kBufferFull = 0x03, kCancelled = 0x04,
                       kNoSocket = 0x05, kNotExecutable = 0x41;

constexpr int kZoomStandard = (kZoomTele - kZoomWide) / 4;    // whole range in 4 s
constexpr int kFocusStandard = (kFocusNear - kFocusFar) / 4;  // whole range in 4 s
// Speed 0 gives a quarter of the standard speed, 3 the standard and 7 twice that: for zoom 1024,
// 4096 and 8192 units a second.
int variable(int standard, std::uint8_t p) { return standard * (int(p & 7) + 1) / 4; }

// Spreads a 16-bit value over four bytes, high nibble first: 0x1234 goes out as 01 02 03 04. None
// of them can be taken for the 0xFF that ends a packet.
std::vector<std::uint8_t> position(int v) {
  return {kReplyHeader,
          0x50,
          std::uint8_t((v >> 12) & 15),
          std::uint8_t((v >> 8) & 15),
          std::uint8_t((v >> 4) & 15),
          std::uint8_t(v & 15),
          kEnd};
}

// The reverse of position(): 02 00 00 00 gives 0x2000. Too few bytes, or one above 15, give
// nullopt, and driveCommand() then does not take the packet.
std::optional<int> nibbles(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (b.size() < at + 4) return std::nullopt;
  int v = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    if (b[i] > 15) return std::nullopt;
    v = v * 16 + b[i];
  }
  return v;
}

}  // namespace

// --- a lens drive ---------------------------------------------------------------------

int LensDrive::at(qint64 nowUs) const {
  qint64 p = from + qint64(unitsPerSecond) * std::max<qint64>(nowUs - sinceUs, 0) / 1'000'000;
  // The sign of the speed tells from which side the target is approached, so the position stops
  // there and does not overshoot.
  if (target) p = unitsPerSecond > 0 ? std::min<qint64>(p, *target) : std::max<qint64>(p, *target);
  return int(std::clamp<qint64>(p, lo, hi));
}

void LensDrive::run(qint64 nowUs, int velocity, std::optional<int> to) {
  // Must come first: at() still needs the old start, time, speed and target. The new motion then
  // begins where the old one has got to.
  from = at(nowUs);
  sinceUs = nowUs;
  unitsPerSecond = velocity;
  target = to;
}

qint64 LensDrive::arrivalUs() const {
  if (!target || unitsPerSecond == 0) return sinceUs;
  const qint64 distance = std::abs(qint64(*target) - from);
  const qint64 speed = std::abs(qint64(unitsPerSecond));
  // Rounded up so that at() has reached the target by then: from 0 to 1000 at 4096 units a second
  // takes 244141 us, and one microsecond sooner the drive is still at 999.
  return sinceUs + (distance * 1'000'000 + speed - 1) / speed;
}

// --- the camera ---------------------------------------------------------------------------

SimCamera::SimCamera() {
  zoom_.lo = kZoomWide;
  zoom_.hi = kZoomTele;
  zoom_.from = kZoomWide;
  focus_.lo = kFocusFar;
  focus_.hi = kFocusNear;
  focus_.from = kFocusSubject;
}

std::vector<CameraSaid> SimCamera::hear(std::uint8_t byte, qint64 atUs) {
  std::vector<CameraSaid> out = advance(atUs);
  if (inPacket_) {
    packet_.push_back(byte);
    if (byte == kEnd) {
      inPacket_ = false;
      if (packet_.size() > kMaxPacket)
        error(0, kLengthError, atUs, out);
      else
        onPacket(atUs, out);
    }
    return out;
  }
  // An address byte starts a packet only when no text is waiting; in the middle of a line it is
  // kept as text.
  if (line_.empty() && byte >= 0x80 && byte <= 0x8F) {
    inPacket_ = true;
    packet_.assign(1, byte);
    return out;
  }
  line_.push_back(byte);
  if (byte == 0x0D || byte == 0x0A || line_.size() >= kMaxLine) onLine(atUs, out);
  return out;
}

std::vector<CameraSaid> SimCamera::advance(qint64 nowUs) {
  std::vector<CameraSaid> out;
  // Each pass frees the earliest finished socket, so completions come out in time order, stamped
  // with the arrival and not with nowUs.
  for (;;) {
    Socket* next = nullptr;
    for (Socket& s : sockets_)
      if (s.busy && s.doneUs <= nowUs && (!next || s.doneUs < next->doneUs)) next = &s;
    if (!next) return out;
    next->busy = false;
    const auto z = std::uint8_t(next - sockets_.data() + 1);
    out.push_back({next->doneUs, {kReplyHeader, std::uint8_t(0x50 | z), kEnd}});
  }
}

void SimCamera::onLine(qint64 atUs, std::vector<CameraSaid>& out) {
  out.push_back({atUs + kEchoUs, line_});
  line_.clear();
}

void SimCamera::onPacket(qint64 atUs, std::vector<CameraSaid>& out) {
  const std::vector<std::uint8_t>& p = packet_;
  if (p[0] == kBroadcast) {
    if (p == std::vector<std::uint8_t>{kBroadcast, 0x30, 0x01, kEnd}) {
      out.push_back({atUs + kAckUs, {kBroadcast, 0x30, 0x02, kEnd}});  // it took address 1; the next would be 2
    } else if (p == std::vector<std::uint8_t>{kBroadcast, 0x01, 0x00, 0x01, kEnd}) {
      for (Socket& s : sockets_) s.busy = false;
      out.push_back({atUs + kAckUs, p});
    }
    return;
  }
  if (p[0] != kAddress) return;  // another camera's
  if (p.size() == 3 && (p[1] & 0xF0) == 0x20) {
    const int z = p[1] & 0x0F;
    // The range test must stand before the index. For 81 21 FF with socket 1 busy, the move stops
    // and the answer is 90 61 04 FF.
    if (z < 1 || z > 2 || !sockets_[std::size_t(z - 1)].busy) return error(std::uint8_t(z), kNoSocket, atUs, out);
    Socket& s = sockets_[std::size_t(z - 1)];
    s.busy = false;
    drive(s.drive).stop(atUs);
    return error(std::uint8_t(z), kCancelled, atUs, out);
  }
  if (p.size() >= 3 && p[1] == 0x01) return command(atUs, out);
  if (p.size() >= 3 && p[1] == 0x09) return inquiry(atUs, out);
  error(0, kSyntaxError, atUs, out);
}

void SimCamera::command(qint64 atUs, std::vector<CameraSaid>& out) {
  const std::vector<std::uint8_t> body(packet_.begin() + 1, packet_.end() - 1);
  using B = std::vector<std::uint8_t>;
  if (body == B{0x01, 0x00, 0x01}) {  // interface clear
    for (Socket& s : sockets_) s.busy = false;
    out.push_back({atUs + kAckUs, {kReplyHeader, 0x50, kEnd}});
    return;
  }
  if (body == B{0x01, 0x04, 0x00, 0x02} || body == B{0x01, 0x04, 0x00, 0x03}) {
    on_ = body[3] == 0x02;
    if (!on_) {
      zoom_.stop(atUs);
      focus_.stop(atUs);
    }
    return done(atUs, out);
  }
  // Interface clear and power are handled above, so they work with the camera off; other commands
  // are refused until it is on.
  if (!on_) return error(1, kNotExecutable, atUs, out);
  // False means nothing was sent or changed, so the checks below may still take the packet.
  if (driveCommand(atUs, out)) return;
  if (body.size() == 4 && body[1] == 0x04 && body[2] == 0x38 &&
      (body[3] == 0x02 || body[3] == 0x03 || body[3] == 0x10)) {
    autoFocus_ = body[3] == 0x10 ? !autoFocus_ : body[3] == 0x02;
    cancelMovesOf(1, atUs, out);
    if (autoFocus_) settleFocus(atUs);
    return done(atUs, out);
  }
  if (body == B{0x01, 0x04, 0x18, 0x01}) {  // one-push focus
    if (autoFocus_) return error(1, kNotExecutable, atUs, out);
    cancelMovesOf(1, atUs, out);
    settleFocus(atUs);
    return done(atUs, out);
  }
  error(0, kSyntaxError, atUs, out);
}

bool SimCamera::driveCommand(qint64 atUs, std::vector<CameraSaid>& out) {
  const std::vector<std::uint8_t> body(packet_.begin() + 1, packet_.end() - 1);
  if (body.size() < 3 || body[1] != 0x04) return false;
  int d = -1;
  bool direct = false;
  switch (body[2]) {
    case 0x07:
      d = 0;
      break;
    case 0x08:
      d = 1;
      break;
    case 0x47:
      d = 0, direct = true;
      break;
    case 0x48:
      d = 1, direct = true;
      break;
    default:
      return false;
  }
  // Automatic focus owns the focus drive, so even a focus stop is refused.
  if (d == 1 && autoFocus_) {
    error(1, kNotExecutable, atUs, out);
    return true;
  }
  LensDrive& drv = drive(d);
  if (direct) {
    const auto target = nibbles(body, 3);
    if (!target || body.size() != 7) return false;
    directMove(d, std::clamp(*target, drv.lo, drv.hi), atUs, out);
    return true;
  }
  if (body.size() != 4) return false;
  const int standard = d == 0 ? kZoomStandard : kFocusStandard;
  // Zoom: 02 tele, 03 wide. Focus: 02 far, 03 near. 2p and 3p the same at speed p.
  const std::uint8_t v = body[3];
  int velocity = 0;
  if (v == 0x02 || (v & 0xF0) == 0x20)
    velocity = v == 0x02 ? standard : variable(standard, v);
  else if (v == 0x03 || (v & 0xF0) == 0x30)
    velocity = -(v == 0x03 ? standard : variable(standard, v));
  else if (v != 0x00)
    return false;
  if (d == 1) velocity = -velocity;  // far runs towards the low end of the focus range
  // A stop or a new continuous drive replaces a direct move; cancelling it frees its socket before
  // done() looks for one.
  cancelMovesOf(d, atUs, out);
  drv.run(atUs, velocity);
  done(atUs, out);
  return true;
}

void SimCamera::directMove(int d, int target, qint64 atUs, std::vector<CameraSaid>& out) {
  cancelMovesOf(d, atUs, out);
  auto free = std::find_if(sockets_.begin(), sockets_.end(), [](const Socket& s) { return !s.busy; });
  if (free == sockets_.end()) return error(0, kBufferFull, atUs, out);
  LensDrive& drv = drive(d);
  const int standard = d == 0 ? kZoomStandard : kFocusStandard;
  drv.run(atUs, drv.at(atUs) <= target ? standard : -standard, target);
  free->busy = true;
  free->drive = d;
  // A move to the present position arrives at once, yet its completion must not precede the
  // acknowledge. Zooming from wide to 0x2000 takes 8192 / 4096 = 2 s.
  free->doneUs = std::max(drv.arrivalUs(), atUs + kAckUs);
  const auto z = std::uint8_t(free - sockets_.begin() + 1);
  out.push_back({atUs + kAckUs, {kReplyHeader, std::uint8_t(0x40 | z), kEnd}});
}

// Books no socket, so no completion is reported when the focus arrives.
void SimCamera::settleFocus(qint64 atUs) {
  focus_.run(atUs, focus_.at(atUs) <= kFocusSubject ? kFocusStandard : -kFocusStandard, kFocusSubject);
}

// Keeps each drive to at most one busy socket; otherwise advance() would report the completion of
// a move that was replaced. Only the sockets change here, and the motion itself is left to the
// caller.
void SimCamera::cancelMovesOf(int d, qint64 atUs, std::vector<CameraSaid>& out) {
  for (std::size_t i = 0; i < sockets_.size(); ++i) {
    Socket& s = sockets_[i];
    if (!s.busy || s.drive != d) continue;
    s.busy = false;
    error(std::uint8_t(i + 1), kCancelled, atUs, out);
  }
}

// The socket is only named in the two answers and not marked busy: with both free they are 90 41
// FF and 90 51 FF.
void SimCamera::done(qint64 atUs, std::vector<CameraSaid>& out) {
  auto free = std::find_if(sockets_.begin(), sockets_.end(), [](const Socket& s) { return !s.busy; });
  if (free == sockets_.end()) return error(0, kBufferFull, atUs, out);
  const auto z = std::uint8_t(free - sockets_.begin() + 1);
  out.push_back({atUs + kAckUs, {kReplyHeader, std::uint8_t(0x40 | z), kEnd}});
  out.push_back({atUs + kAckUs, {kReplyHeader, std::uint8_t(0x50 | z), kEnd}});
}

// Positions are those at the inquiry's last byte, not those when the answer leaves 2 ms later. The
// power state is not checked, so a camera that is off still answers.
void SimCamera::inquiry(qint64 atUs, std::vector<CameraSaid>& out) {
  const std::vector<std::uint8_t> body(packet_.begin() + 1, packet_.end() - 1);
  using B = std::vector<std::uint8_t>;
  const qint64 at = atUs + kAnswerUs;
  if (body == B{0x09, 0x04, 0x47}) return out.push_back({at, position(zoom_.at(atUs))});
  if (body == B{0x09, 0x04, 0x48}) return out.push_back({at, position(focus_.at(atUs))});
  if (body == B{0x09, 0x04, 0x00})
    return out.push_back({at, {kReplyHeader, 0x50, std::uint8_t(on_ ? 0x02 : 0x03), kEnd}});
  if (body == B{0x09, 0x04, 0x38})
    return out.push_back({at, {kReplyHeader, 0x50, std::uint8_t(autoFocus_ ? 0x02 : 0x03), kEnd}});
  error(0, kSyntaxError, atUs, out);
}

void SimCamera::error(std::uint8_t socket, std::uint8_t code, qint64 atUs, std::vector<CameraSaid>& out) {
  out.push_back({atUs + kAckUs, {kReplyHeader, std::uint8_t(0x60 | socket), code, kEnd}});
}

}  // namespace vt::sim
