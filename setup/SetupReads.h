#pragma once
// The get commands of the Setup and Factory tabs, in the order the start-up
// reads them: centre position, motion profile, encoder setup, pan and tilt
// step rates, communication timeout, direction bits, heater mode, firmware revision.

#include "LinkEngine.h"

#include <vector>

namespace vt {

inline Payload GetCenterPosCommand() { return {0x90}; }
inline Payload GetMotionProfileCommand() { return {0x92, 0x80, 0, 0, 0, 0, 0, 0, 0}; }
inline Payload GetEncoderSetupCommand() { return {0xA3, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
inline Payload GetPanStepRatesCommand() { return {0xA1, 0x80, 0, 0, 0, 0}; }
inline Payload GetTiltStepRatesCommand() { return {0xA2, 0x80, 0, 0, 0, 0}; }
inline Payload GetCommTimeoutCommand() { return {0x96, 0x80}; }
inline Payload GetDirectionBitsCommand() { return {0x95, 0x80}; }
inline Payload GetHeaterModeCommand() { return {0x97, 0x80}; }
inline Payload GetFirmwareRevCommand() { return {0x9A}; }

inline std::vector<Payload> SetupStartupReads() {
  return {GetCenterPosCommand(),     GetMotionProfileCommand(), GetEncoderSetupCommand(),
          GetPanStepRatesCommand(),  GetTiltStepRatesCommand(), GetCommTimeoutCommand(),
          GetDirectionBitsCommand(), GetHeaterModeCommand(),    GetFirmwareRevCommand()};
}

}  // namespace vt
