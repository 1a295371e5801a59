#include "SimUnit.h"

#include <QLoggingCategory>

#include "Frame.h"
#include "Motion.h"

namespace vt::sim {

Q_LOGGING_CATEGORY(lcSim, "vantelor.sim")

namespace {

// Counts one off a reply fault; true when it applies to this reply.
bool takeOne(int& count) {
  if (count <= 0) return false;
  --count;
  return true;
}

}  // namespace

SimUnit::SimUnit(std::uint8_t address) : state_(factoryState(address)) {
  addDriveHandlers(handlers_);
  addPositioningHandlers(handlers_);
  addTourHandlers(handlers_);
  addCameraHandlers(handlers_);
  addSetupHandlers(handlers_);
}

std::vector<Emission> SimUnit::feed(std::uint8_t byte) {
  if (line_.quiet(nowUs_)) return hear(byte);
  crossed_.clear();
  line_.pass(byte, nowUs_, crossed_);
  std::vector<Emission> out;
  for (std::uint8_t b : crossed_)
    for (Emission& e : hear(b)) out.push_back(std::move(e));
  return out;
}

std::vector<Emission> SimUnit::hear(std::uint8_t byte) {
  // STX and a raw ETX are frame delimiters wherever they appear: a stray STX
  // starts over, so the unit resynchronises on the next command.
  if (byte == STX) {
    frame_.clear();
    inFrame_ = true;
    escaped_ = false;
    return {};
  }
  if (!inFrame_) return {};
  if (byte == ETX) {
    inFrame_ = false;
    return onFrame();
  }
  if (escaped_) {
    frame_.push_back(static_cast<std::uint8_t>(byte & 0x7F));
    escaped_ = false;
  } else if (byte == ESC) {
    escaped_ = true;
  } else {
    frame_.push_back(byte);
  }
  if (frame_.size() > kMaxFrame) {
    qCDebug(lcSim) << "overlong frame dropped";
    inFrame_ = false;
  }
  return {};
}

std::vector<Emission> SimUnit::onFrame() {
  // Address, opcode and LRC at least; the LRC makes the XOR of them all zero.
  if (frame_.size() < 3) return {};
  std::uint8_t x = 0;
  for (std::uint8_t b : frame_) x ^= b;
  if (x != 0) {
    qCDebug(lcSim) << "bad LRC, frame ignored";
    return {};
  }
  if (replay_) return replayAnswer();
  const std::uint8_t to = frame_.front();
  const std::uint8_t replyFrom = state_.address;  // a set ID answers from the address it was heard on
  if (to != replyFrom && to != 0) return {};
  if (busy()) return {};

  state_.cameras.advance(nowUs_);
  const Command command(std::span<const std::uint8_t>(frame_).subspan(1, frame_.size() - 2));
  ++heard_[command.opcode()];
  // The platform has moved on since the last frame; the answer tells where it is now.
  advanceMotion(state_, nowUs_);
  if (command.opcode() == 0x31) state_.platform.motion.lastPollUs = nowUs_;
  const Handler handler = handlers_[command.opcode()];
  if (!handler) return {};
  const Reply reply = handler(state_, command);
  if (observer_) observer_();
  if (!reply) return {};
  if (reply->workUs > 0) busyUntilUs_ = nowUs_ + kProcessingUs + reply->workUs;  // deaf until it answers
  if (faults_.silent) return {};
  if (takeOne(faults_.dropReplies[command.opcode()])) return {};
  const bool spoiled = takeOne(faults_.spoilReplies[command.opcode()]);

  Emission e;
  if (faults_.noise) addNoise(e.bytes);
  const std::vector<std::uint8_t> frame = encode(replyFrom, reply->payload, spoiled);
  const std::uint64_t harmedBefore = line_.harmed();
  e.delayUs = kProcessingUs + reply->workUs + qint64(faults_.slowMs) * 1000;
  if (line_.quiet(nowUs_)) {
    e.bytes.insert(e.bytes.end(), frame.begin(), frame.end());
  } else {
    // Each byte meets the line as it crosses it, after the stray bytes before it.
    qint64 at = nowUs_ + e.delayUs + qint64(e.bytes.size()) * byteTimeUs_;
    for (std::uint8_t b : frame) line_.pass(b, at += byteTimeUs_, e.bytes);
  }
  if (replySent)
    replySent(reply->payload, line_.harmed() == harmedBefore && !faults_.noise && !faults_.corruptLrc &&
                                  !faults_.wrongAddress && !spoiled);
  return {std::move(e)};
}

std::vector<Emission> SimUnit::replayAnswer() {
  auto answer = replay_->next();
  if (!answer || answer->empty()) return {};
  return {Emission{std::move(*answer), kProcessingUs}};
}

void SimUnit::setFault(Axis axis, std::uint8_t bit, bool on) {
  std::uint8_t& bits = state_.platform.faultBits[axis];
  bits = static_cast<std::uint8_t>(on ? (bits | bit) : (bits & ~bit));
}

void SimUnit::setContinuousRotation(bool on) {
  std::uint8_t& flags = state_.setup.encoderFlags;
  flags = static_cast<std::uint8_t>(on ? (flags | 0x04) : (flags & ~0x04));
}

void SimUnit::restart() {
  Platform& p = state_.platform;
  p.jog = {};
  p.ctrlFlags = 0;
  p.motion.velocity = {};
  p.motion.travelling = {};
  p.motion.lensTravelling = {};
  p.destination = p.position;
  state_.tours.running = -1;
  for (auto& answer : state_.cameras.answers) answer.clear();
  state_.cameras.videoPower = state_.cameras.powerUpVideoPower;  // it powers up in the stored state
  busyUntilUs_ = 0;
  frame_.clear();
  inFrame_ = false;
  escaped_ = false;
}

void SimUnit::advanceTo(qint64 nowUs) {
  setNowUs(nowUs);
  advanceMotion(state_, nowUs);
}

std::vector<std::uint8_t> SimUnit::encode(std::uint8_t address, const std::vector<std::uint8_t>& payload,
                                          bool spoiled) {
  std::uint8_t from = address;
  if (faults_.wrongAddress) from = static_cast<std::uint8_t>((address + 1) % 100);
  const bool wrongLrc = faults_.corruptLrc || spoiled;
  const std::uint8_t seed = wrongLrc ? static_cast<std::uint8_t>(from ^ 0xFF) : from;
  return encodeReply(from, payload, seed);
}

void SimUnit::addNoise(std::vector<std::uint8_t>& out) {
  const int count = 2 + int(strayBytes_() % 4);
  for (int i = 0; i < count; ++i) {
    auto b = static_cast<std::uint8_t>(strayBytes_() & 0xFF);
    if (isReserved(b)) b = static_cast<std::uint8_t>(b | 0x40);  // 0x42, 0x43, 0x46, 0x55, 0x5B
    out.push_back(b);
  }
}

}  // namespace vt::sim
