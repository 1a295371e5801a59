/*
 * Keeps the station's copy of the camera settings as the packed bytes that go on the wire, beside
 * the unpacked values and labels the page reads. Page edits repack a byte and reply handlers
 * unpack one, and both end in changed(). Replies reach the handlers through the link's dispatch
 * table, filled once in the constructor. Gets for video, power and auxiliary outputs run as a
 * coroutine holding a link slot; the other traffic goes straight to link_.command().
 */
#include "CameraConfig.h"

#include "CameraReads.h"
#include "Opcodes.h"
#include "PortSettings.h"

namespace vt {

namespace {

constexpr std::uint8_t kLevel422 = 0x20;
constexpr std::uint8_t kStorePowerUp = 0x40;
// Timeouts count in 9 ms steps, so the range 1-100 reads as 9ms to 900ms.
constexpr int kMinTimeout = 1, kMaxTimeout = 100, kTimeoutStepMs = 9;

// Payload bytes of a reply: RxBuf holds the payload, the LRC and the ETX.
bool carries(int length, int payloadBytes) { return length - 2 >= payloadBytes; }

QString timeoutText(int steps) { return QStringLiteral("%1ms").arg(steps * kTimeoutStepMs); }

// What the status bar names a camera setting the unit did not report, as the start-up's camera reads do.
const QString kReadGroup = QStringLiteral("Camera");
// Anything but kVideoPower gets the auxiliary name, so a further opcode passed to read() needs its
// own case here.
QString readName(std::uint8_t opcode) {
  return opcode == op::kVideoPower ? QStringLiteral("video and power") : QStringLiteral("auxiliary outputs");
}

}  // namespace

// The handlers capture this, so the link must not dispatch to them once this object is gone.
CameraConfig::CameraConfig(LinkEngine& link, TaskScope& tasks, std::function<bool()> uiArmed, QObject* parent)
    : QObject(parent), link_(link), tasks_(tasks), uiArmed_(std::move(uiArmed)) {
  DispatchTable& d = link_.dispatch();
  d.add(op::kCameraPorts, [this](const RxBuffer& rx, int n) { onPortsReply(rx, n); });
  d.add(op::kVideoPower, [this](const RxBuffer& rx, int n) { onVideoPowerReply(rx, n); });
  d.add(op::kCameraTimeouts, [this](const RxBuffer& rx, int n) { onTimeoutsReply(rx, n); });
  d.add(op::kAuxOutputs, [this](const RxBuffer& rx, int n) { onAuxReply(rx, n); });
}

// --- gets and sets ----------------------------------------------------------------

void CameraConfig::getCameraPorts() { link_.command(GetCameraPortsCommand()); }
// Sending leaves reportedPorts_ alone: portsUnsent() stays true after a set until a ports reply
// confirms the bytes.
void CameraConfig::setCameraPorts() { link_.command({0x60, portCfg_[0], portCfg_[1]}); }
void CameraConfig::getCameraTimeouts() { link_.command(GetCameraTimeoutsCommand()); }
void CameraConfig::setCameraTimeouts() { link_.command({0x65, timeout_[0], timeout_[1]}); }
void CameraConfig::getVideoPower() { read({GetVideoPowerCommand()}); }
void CameraConfig::getAuxOutputs() { read({GetAuxOutputsCommand()}); }
void CameraConfig::readVideoAndAux() { read({GetVideoPowerCommand(), GetAuxOutputsCommand()}); }

// Each get takes only the reply of its own opcode that carries the byte; the reply handler shows it.
void CameraConfig::read(std::vector<Payload> gets) {
  if (!link_.portIsOpen()) return;  // refused, as a command would be
  std::vector<NamedRead> reads;
  for (Payload& get : gets) {
    // Copied out first, because the move on the next line empties the payload before readName()
    // needs the opcode.
    const std::uint8_t opcode = get[0];
    reads.push_back({UnitRead{std::move(get), replyNaming(opcode, {}, 2)}, readName(opcode)});
  }
  tasks_.spawn(readSequence(std::move(reads)));
}

// Takes the reads by value, so they live in the coroutine's frame after read() has returned. The
// lease is held there too, across the whole sequence.
Task CameraConfig::readSequence(std::vector<NamedRead> reads) {
  SlotLease lease = co_await link_.acquireSlot();
  co_await readEach(lease, std::move(reads), kReadGroup, kReadGroup);
}

// --- the station's copy -------------------------------------------------------------

void CameraConfig::showBaudAndLevel(int k) {
  baudLabel_[idx(k)] = QLatin1String(kBaudText[baudIndex_[idx(k)] & 7]);
  levelLabel_[idx(k)] = portCfg_[idx(k)] & kLevel422 ? QStringLiteral("422") : QStringLiteral("232");
}

void CameraConfig::showTimeout(int k) { timeoutLabel_[idx(k)] = timeoutText(timeout_[idx(k)]); }

void CameraConfig::cycleBaud(int k) {
  std::uint8_t& index = baudIndex_[idx(k)];
  index = index >= 7 ? 0 : std::uint8_t(index + 1);
  // The low three bits are the baud index, and the index never exceeds 7, so the sum cannot carry
  // into the other bits: 0x25 (index 5) becomes 0x26, and 0x27 wraps to 0x20.
  portCfg_[idx(k)] = std::uint8_t((portCfg_[idx(k)] & 0xF8) + index);
  baudLabel_[idx(k)] = QLatin1String(kBaudText[index]);
  emit changed();
}

void CameraConfig::toggleLevel(int k) {
  std::uint8_t& cfg = portCfg_[idx(k)];
  cfg ^= kLevel422;
  levelLabel_[idx(k)] = cfg & kLevel422 ? QStringLiteral("422") : QStringLiteral("232");
  emit changed();
}

void CameraConfig::spinTimeout(int k, int step) {
  std::uint8_t& t = timeout_[idx(k)];
  // Moves by one whatever the size of step. A copy still at its initial 0 stays there on a step
  // down and becomes 1 on a step up.
  if (step < 0 && t > kMinTimeout) --t;
  if (step > 0 && t < kMaxTimeout) ++t;
  showTimeout(k);  // rewritten also at a bound
  emit changed();
}

// --- controls that send at once ---------------------------------------------------------

std::uint8_t CameraConfig::videoBits() const {
  switch (video_) {
    case kVideoCam1:
      return 0x01;
    case kVideoCam2:
      return 0x02;
    case kVideoBlank:
      return 0x00;
    default:
      // No selection known yet: keep the video bits already in the byte, so a rebuild does not
      // switch the video.
      return videoPower_ & 0x03;
  }
}

bool CameraConfig::armedForClick() {
  if (uiArmed_()) return true;
  emit changed();  // nothing changes; the page shows the click undone
  return false;
}

void CameraConfig::selectVideo(int option) {
  // An out-of-range option returns without changed(); a disarmed click has already raised it in
  // armedForClick().
  if (!armedForClick() || option < kVideoCam1 || option > kVideoBlank) return;
  video_ = option;
  // video_ must be set first, since videoBits() reads it. The power bits survive: 0x05 with camera
  // 2 chosen gives 0x04 | 0x02 = 0x06.
  videoPower_ = std::uint8_t((videoPower_ & 0x0C) | videoBits());
  emit changed();
  link_.command({0x63, videoPower_});
}

void CameraConfig::setPower(int k, bool on) {
  if (!armedForClick()) return;
  power_[idx(k)] = on;
  // Both power bits are rebuilt from power_ and the video bits kept: 0x01 with both cameras on
  // gives 0x0D.
  videoPower_ = std::uint8_t((videoPower_ & 0x03) | (power_[0] ? 0x04 : 0) | (power_[1] ? 0x08 : 0));
  emit changed();
  link_.command({0x63, videoPower_});
}

void CameraConfig::setAux(int i, bool on) {
  if (!armedForClick()) return;
  // Masking folds the index into 0-3, so the shift stays within the four output bits.
  const std::uint8_t bit = std::uint8_t(1u << (i & 3));
  aux_ = on ? std::uint8_t(aux_ | bit) : std::uint8_t(aux_ & ~bit);
  emit changed();
  link_.command({0x66, aux_});
}

void CameraConfig::storePowerUpState() {
  // Rebuilt from the controls alone; the stored-state bit goes out but is not kept.
  videoPower_ = 0;
  // With no selection, videoBits() falls back on the byte just zeroed and yields 0. Camera 2 with
  // the first power box on gives 0x06, sent as 0x46.
  videoPower_ = std::uint8_t(videoBits() | (power_[0] ? 0x04 : 0) | (power_[1] ? 0x08 : 0));
  emit changed();
  link_.command({0x63, std::uint8_t(videoPower_ | kStorePowerUp)});
}

// --- replies ---------------------------------------------------------------------------------
// A reply too short for its layout is ignored rather than read past its end.

void CameraConfig::onPortsReply(const RxBuffer& rx, int length) {
  // Three payload bytes, the opcode and one per port, need a length of at least 5.
  if (!carries(length, 3)) return;
  for (int k = 0; k < 2; ++k) {
    // The top two bits are dropped before storing: 0xE5 is kept as 0x25, baud index 5 at level
    // 422.
    portCfg_[idx(k)] = rx[std::size_t(1 + k)] & 0x3F;
    baudIndex_[idx(k)] = portCfg_[idx(k)] & 7;
    showBaudAndLevel(k);
  }
  reportedPorts_ = portCfg_;
  emit changed();
}

void CameraConfig::onVideoPowerReply(const RxBuffer& rx, int length) {
  if (!carries(length, 2)) return;
  videoPower_ = rx[1] & 0x0F;
  // If both video bits are set, camera 1 wins in video_, while videoPower_ keeps both bits.
  video_ = videoPower_ & 0x01 ? kVideoCam1 : videoPower_ & 0x02 ? kVideoCam2 : kVideoBlank;
  power_ = {(videoPower_ & 0x04) != 0, (videoPower_ & 0x08) != 0};
  emit changed();
}

void CameraConfig::onTimeoutsReply(const RxBuffer& rx, int length) {
  if (!carries(length, 3)) return;
  for (int k = 0; k < 2; ++k) {
    const std::uint8_t v = rx[std::size_t(1 + k)];
    // The raw value is recorded even when out of range. A reported 0 leaves the copy at 1, so
    // timeoutsUnsent() is true and the label stays "*U*" until a spin or a valid reply.
    reportedTimeouts_[idx(k)] = v;
    if (v >= kMinTimeout && v <= kMaxTimeout) {
      timeout_[idx(k)] = v;
      showTimeout(k);
    } else {
      timeout_[idx(k)] = kMinTimeout;
      timeoutLabel_[idx(k)] = QStringLiteral("*U*");
    }
  }
  emit changed();
}

void CameraConfig::onAuxReply(const RxBuffer& rx, int length) {
  if (!carries(length, 2)) return;
  aux_ = rx[1] & 0x0F;
  emit changed();
}

}  // namespace vt
