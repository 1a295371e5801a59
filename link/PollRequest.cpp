/*
 * Builds the poll's payload from the held state and clears the one-shot flags a sent poll carried.
 */
#include "PollRequest.h"

#include "Opcodes.h"

namespace vt {

void PollRequest::setSoftLimitOverride(bool on) {
  flags_ = on ? SetBit(flags_, kFlagSoftLimitOverride) : ClearBit(flags_, kFlagSoftLimitOverride);
}

std::vector<std::uint8_t> PollRequest::payload() const {
  const std::uint8_t flags = lowSpeed_ ? SetBit(flags_, kFlagLowSpeedJog) : flags_;
  return {op::kPoll, flags, jog_.pan, jog_.tilt, jog_.zoom1, jog_.focus1, jog_.zoom2, jog_.focus2};
}

void PollRequest::carried(std::uint8_t sentFlags) {
  const auto once = std::uint8_t((1 << kFlagStop) | (1 << kFlagFaultReset));
  // With 0x03 held and 0x01 sent, 0x02 stays set for the next poll.
  flags_ = std::uint8_t(flags_ & ~(sentFlags & once));
}

}  // namespace vt
