#include "JogOwner.h"

namespace vt {

bool isRest(const JogBytes& b) {
  // Bit 0 alone is a direction at speed 0: the pad's centre gives 0x01.
  return !((b.pan | b.tilt | b.zoom1 | b.focus1 | b.zoom2 | b.focus2) & 0xFE);
}

std::optional<JogSource> JogOwner::owner() const {
  if (owner_ < 0) return std::nullopt;
  return JogSource(owner_);
}

void JogOwner::release(std::size_t i) {
  // A source that still asks for motion is held off until it rests.
  held_[i] = !isRest(wanted_[i]);
  if (owner_ == int(i)) owner_ = -1;
}

void JogOwner::take(std::size_t i) {
  if (owner_ >= 0 && owner_ != int(i)) release(std::size_t(owner_));
  owner_ = int(i);
  held_[i] = false;
}

bool JogOwner::ask(JogSource s, const JogBytes& wanted, bool fresh) {
  const std::size_t i = index(s);
  const bool wasRest = isRest(wanted_[i]);
  wanted_[i] = wanted;
  if (wanted == JogBytes{}) {
    held_[i] = false;
    if (owner_ == int(i)) owner_ = -1;
  } else if (isRest(wanted)) {
    // Speed 0 with a direction bit (the pad's centre) goes out when nothing else moves.
    held_[i] = false;
    if (owner_ < 0 || isRest(wanted_[std::size_t(owner_)])) take(i);
  } else if (owner_ != int(i) && (fresh || wasRest)) {
    take(i);
  }
  return settle();
}

bool JogOwner::stop(JogSource s) {
  release(index(s));
  return settle();
}

bool JogOwner::refuse(JogSource s, const JogBytes& wanted) {
  wanted_[index(s)] = wanted;
  return stop(s);
}

bool JogOwner::stopAll() {
  for (std::size_t i = 0; i < wanted_.size(); ++i) release(i);
  return settle();
}

bool JogOwner::settle() {
  // The owner's bytes go out as they are, rest included (the pad's centre keeps its direction bit).
  const JogBytes now = owner_ >= 0 ? wanted_[std::size_t(owner_)] : JogBytes{};
  if (now == bytes_) return false;
  bytes_ = now;
  return true;
}

}  // namespace vt
