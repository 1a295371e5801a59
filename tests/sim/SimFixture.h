#pragma once
// Talking to the simulated unit the way the station does: commands framed by
// the station's encoder, replies taken apart by the station's reception.

#include <optional>
#include <vector>

#include "Frame.h"
#include "LinkFixtures.h"
#include "Reception.h"
#include "SimUnit.h"

namespace vt::test {

struct Heard {
  RxOutcome outcome = RxOutcome::Empty;  // as the station's reception judges it
  int address = -1;                      // reply address
  std::vector<std::uint8_t> payload;     // opcode first, without LRC and ETX
  std::vector<std::uint8_t> wire;        // everything the unit sent
  qint64 delayUs = 0;
};

// The frame the station writes: STX, address, payload, LRC, ETX, stuffed.
inline std::vector<std::uint8_t> commandFrame(std::uint8_t address, std::vector<std::uint8_t> payload) {
  payload.push_back(Calc_LRC(address, payload));
  return encodeCommand(address, payload, DumpStyle::OneShot).wire;
}

inline std::vector<sim::Emission> feedAll(sim::SimUnit& unit, const std::vector<std::uint8_t>& bytes) {
  std::vector<sim::Emission> out;
  for (std::uint8_t b : bytes)
    for (sim::Emission& e : unit.feed(b)) out.push_back(std::move(e));
  return out;
}

// Takes the unit's emissions apart, checking the LRC with the seed the station would use.
inline std::optional<Heard> decode(const std::vector<sim::Emission>& emissions, std::uint8_t seed) {
  if (emissions.empty()) return std::nullopt;
  Heard h;
  h.wire = emissions.front().bytes;
  h.delayUs = emissions.front().delayUs;
  MemorySource src(h.wire);
  RxBuffer rx{};
  const RxResult r = receiveFrame(src, seed, rx);
  h.outcome = r.outcome;
  h.address = r.address;
  if (r.length >= 2) h.payload.assign(rx.begin(), rx.begin() + (r.length - 2));
  return h;
}

// One command to the unit; the reply as the station at address `address` hears it.
inline std::optional<Heard> ask(sim::SimUnit& unit, std::vector<std::uint8_t> payload,
                                std::optional<std::uint8_t> to = {}) {
  const std::uint8_t address = to.value_or(unit.address());
  const std::uint8_t seed = address == 0 ? unit.address() : address;
  return decode(feedAll(unit, commandFrame(address, std::move(payload))), seed);
}

// The payload of a good reply, or an empty vector when there was none.
inline std::vector<std::uint8_t> answer(sim::SimUnit& unit, std::vector<std::uint8_t> payload) {
  const auto h = ask(unit, std::move(payload));
  return h && h->outcome == RxOutcome::Good ? h->payload : std::vector<std::uint8_t>{};
}

inline std::vector<std::uint8_t> poll(sim::SimUnit& unit, std::uint8_t ctrlFlags = 0) {
  return answer(unit, {0x31, ctrlFlags, 0, 0, 0, 0, 0, 0});
}

}  // namespace vt::test
