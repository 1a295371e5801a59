#include "MotionProfile.h"

#include "Opcodes.h"
#include "ReplyBytes.h"
#include "SetupReads.h"

#include <algorithm>

namespace vt {

namespace {

// The ranges of start speed, rate, ramp down and stop speed.
constexpr int kMax[4] = {127, 255, 63, 127};

int kind(int param) { return param % 4; }

// A rate of 0 is shown as 1, the lowest value of its bar.
int atLeastOne(int v) { return v == 0 ? 1 : v; }

}  // namespace

int profileValueFromReply(int param, std::uint8_t byte) {
  switch (kind(param)) {
    case 0:  // start speed: the low 7 bits
      return atLeastOne(byte & 0x7F);
    case 1:  // rate: the whole byte
      return atLeastOne(byte);
    default:  // ramp down, stop speed: out of range counts as 1
      return byte > kMax[kind(param)] ? 1 : atLeastOne(byte);
  }
}

MotionProfile::MotionProfile(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  for (int p = 0; p < Count; ++p) params_[std::size_t(p)] = ScrollSetting::make(1, kMax[kind(p)], 1);
  link_.dispatch().add(op::kMotionProfile, [this](const RxBuffer& rx, int n) {
    if (replyHas(n, 9)) onProfileReply(rx);
  });
  link_.dispatch().add(op::kRampRates, [this](const RxBuffer& rx, int n) {
    if (replyHas(n, 3)) onRampRatesReply(rx);
  });
}

void MotionProfile::setParam(int p, int value) {
  if (p < 0 || p >= Count) return;
  params_[std::size_t(p)].set(value);
  emit changed();
}

bool MotionProfile::unsent() const {
  return std::any_of(params_.begin(), params_.end(), [](const ScrollSetting& s) { return s.unsent(); });
}

void MotionProfile::get() { link_.command(GetMotionProfileCommand()); }

void MotionProfile::set() {
  Payload p{0x92};
  for (const ScrollSetting& s : params_) p.push_back(static_cast<std::uint8_t>(s.value));
  link_.command(std::move(p));
}

void MotionProfile::onProfileReply(const RxBuffer& rx) {
  for (int p = 0; p < Count; ++p) {
    params_[std::size_t(p)].set(profileValueFromReply(p, rx[std::size_t(p) + 1]));
    params_[std::size_t(p)].settle();
  }
  emit changed();
}

void MotionProfile::onRampRatesReply(const RxBuffer& rx) {
  params_[PanRate].set(atLeastOne(rx[1] & 0x7F));
  params_[TiltRate].set(atLeastOne(rx[2] & 0x7F));
  params_[PanRate].settle();
  params_[TiltRate].settle();
  emit changed();
}

}  // namespace vt
