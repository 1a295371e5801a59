/*
 * Builds frames as the bytes that cross the wire and, separately, as readable hex. In the wire
 * builders each byte between the opening and closing control bytes goes through stuffInto, so a
 * raw ETX can only be the end of a frame. Commands come in with their LRC already appended, while
 * encodeReply computes its own with Calc_LRC.
 */
#include "Frame.h"

namespace vt {

// An empty payload gives back the seed. Seed 01 with payload 31 33 runs 01, 30, 03, so an LRC can
// itself be a reserved value and needs stuffing too.
std::uint8_t Calc_LRC(std::uint8_t seed, std::span<const std::uint8_t> payload) {
  std::uint8_t lrc = seed;
  for (std::uint8_t b : payload) lrc ^= b;
  return lrc;
}

void stuffInto(std::vector<std::uint8_t>& out, std::uint8_t b) {
  if (isReserved(b)) {
    out.push_back(ESC);
    // The reserved values all lie below 80 hex, so setting the top bit cannot produce another one:
    // 03 goes out as 1B 83.
    out.push_back(static_cast<std::uint8_t>(b | 0x80));
  } else {
    out.push_back(b);
  }
}

std::string hexByte(std::uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string{digits[b >> 4], digits[b & 0x0F]};
}

namespace {

void appendToken(std::string& dump, std::uint8_t b) {
  if (!dump.empty()) dump += ' ';
  dump += hexByte(b);
}

}  // namespace

std::vector<std::uint8_t> commandWire(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc) {
  std::vector<std::uint8_t> wire;
  wire.reserve(payloadWithLrc.size() * 2 + 4);
  wire.push_back(STX);
  stuffInto(wire, address);
  for (std::uint8_t b : payloadWithLrc) stuffInto(wire, b);
  wire.push_back(ETX);
  return wire;
}

std::string commandDump(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc, DumpStyle style) {
  std::string dump;
  dump.reserve(payloadWithLrc.size() * 6 + 12);
  appendToken(dump, STX);
  if (isReserved(address)) appendToken(dump, ESC);
  appendToken(dump, address);  // the address always shows unstuffed
  for (std::uint8_t b : payloadWithLrc) {
    if (isReserved(b)) {
      appendToken(dump, ESC);
      // A payload byte 03 shows as 1B 83 in a poll and as 1B 03 in a one-shot command.
      appendToken(dump, style == DumpStyle::Poll ? static_cast<std::uint8_t>(b | 0x80) : b);
    } else {
      appendToken(dump, b);
    }
  }
  appendToken(dump, ETX);
  return dump;
}

EncodedFrame encodeCommand(std::uint8_t address, std::span<const std::uint8_t> payloadWithLrc, DumpStyle style) {
  return {commandWire(address, payloadWithLrc), commandDump(address, payloadWithLrc, style)};
}

std::vector<std::uint8_t> encodeReply(std::uint8_t address, std::span<const std::uint8_t> payload,
                                      std::uint8_t lrcSeed) {
  std::vector<std::uint8_t> out;
  out.reserve(payload.size() * 2 + 5);
  out.push_back(ACK);
  stuffInto(out, address);
  for (std::uint8_t b : payload) stuffInto(out, b);
  stuffInto(out, Calc_LRC(lrcSeed, payload));
  out.push_back(ETX);
  return out;
}

}  // namespace vt
