#pragma once
// What every poll asks of the unit: the address it goes to, the control
// flags (CtrlFlags) and the six jog bytes. A value the link owns and writes
// at each poll; whoever wants to change it says what through a named setter.
//
// Stop and Fault Reset are never lost: their bits stay set until a poll has
// carried them, and only that poll clears them (carried()).

#include "Bytes.h"

#include <cstdint>
#include <vector>

namespace vt {

// CtrlFlags bits.
inline constexpr int kFlagFaultReset = 0;
inline constexpr int kFlagStop = 1;
inline constexpr int kFlagSoftLimitOverride = 2;
inline constexpr int kFlagLowSpeedJog = 4;

// The speed and direction bytes of the poll, one an axis.
struct JogBytes {
  std::uint8_t pan = 0, tilt = 0, zoom1 = 0, focus1 = 0, zoom2 = 0, focus2 = 0;
  bool operator==(const JogBytes&) const = default;
};

class PollRequest {
 public:
  std::uint8_t address() const { return address_; }  // UnitID
  void setAddress(std::uint8_t address) { address_ = address; }

  // CtrlFlags: fault reset, stop and override. The low-speed bit joins them
  // in each poll's payload while lowSpeed() holds.
  std::uint8_t flags() const { return flags_; }

  void stop() { flags_ = SetBit(flags_, kFlagStop); }
  void faultReset() { flags_ = SetBit(flags_, kFlagFaultReset); }
  bool stopPending() const { return BitIsSet(flags_, kFlagStop); }
  bool faultResetPending() const { return BitIsSet(flags_, kFlagFaultReset); }
  // The soft-limit override rides on every poll until turned off.
  void setSoftLimitOverride(bool on);
  bool softLimitOverride() const { return BitIsSet(flags_, kFlagSoftLimitOverride); }
  // SloCheck: every poll carries the low-speed bit while it is set.
  void setLowSpeed(bool on) { lowSpeed_ = on; }
  bool lowSpeed() const { return lowSpeed_; }
  const JogBytes& jog() const { return jog_; }
  void setJog(const JogBytes& jog) { jog_ = jog; }

  // Every flag back to clear, as when the window loads.
  void clearFlags() { flags_ = 0; }

  // The poll's payload: opcode, flags, then the jog bytes.
  std::vector<std::uint8_t> payload() const;
  // A poll with these flags went out: the stop and fault reset it carried
  // have been told; one asked for since it was built stays for the next.
  void carried(std::uint8_t sentFlags);

 private:
  std::uint8_t address_ = 0;
  std::uint8_t flags_ = 0;
  bool lowSpeed_ = false;
  JogBytes jog_;
};

}  // namespace vt
