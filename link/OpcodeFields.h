#pragma once
// The field readers of the opcode table, one a layout, and the text helpers
// they share. Pure functions over a payload, opcode first; a payload shorter
// than its layout shows what it has and says it is short.

#include <QString>

#include <cstdint>
#include <span>

namespace vt::fields {

using Bytes = std::span<const std::uint8_t>;

// Tenths of a degree as degrees with two decimals: 123 -> "12.30", -1 -> "-0.10".
QString angleText(int tenths);
// Bytes in upper-case hex, a space between them.
QString hexText(Bytes bytes);

QString none(Bytes p);
QString rawBytes(Bytes p);  // the bytes after the opcode in hex

QString poll(Bytes p);
QString driveReply(Bytes p);  // 0x31-0x36: position or destination, status, lens, and camera bytes for 0x31
QString presetNumber(Bytes p);
QString anglePair(Bytes p);  // pan and tilt angle fields from byte 1
QString offsetsReply(Bytes p);
QString storePreset(Bytes p);
QString presetRecord(Bytes p);
QString tourOnly(Bytes p);
QString tourStep(Bytes p);
QString tourAppend(Bytes p);
QString tourStepEntry(Bytes p);
QString tourEntryReply(Bytes p);
QString tourCountReply(Bytes p);
QString tourStarted(Bytes p);
QString cameraPorts(Bytes p);
QString lensConfig(Bytes p);
QString cameraTransmit(Bytes p);
QString videoPower(Bytes p);
QString cameraTimeouts(Bytes p);
QString auxOutputs(Bytes p);
QString softLimitRequest(Bytes p);
QString softLimitReply(Bytes p);
QString rampRates(Bytes p);
QString centreReply(Bytes p);
QString motionProfile(Bytes p);
QString directionBits(Bytes p);
QString commTimeout(Bytes p);
QString heaterMode(Bytes p);
QString maxStepRates(Bytes p);
QString firmware(Bytes p);
QString indexReadings(Bytes p);
QString unitId(Bytes p);
QString stepRatesRequest(Bytes p);
QString stepRatesReply(Bytes p);
QString encoderSetup(Bytes p);

}  // namespace vt::fields
