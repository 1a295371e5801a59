/*
 * Gets and writes share one answer, built from the register after any write, so a write is
 * answered with its masked bytes.
 */
#include "Handlers.h"

namespace vt::sim {

Reply byteRegister(const Command& c, std::span<std::uint8_t> reg, std::uint8_t mask) {
  if (!c.isGet()) {
    if (!c.has(1 + reg.size())) return std::nullopt;
    for (std::size_t i = 0; i < reg.size(); ++i) reg[i] = static_cast<std::uint8_t>(c[1 + i] & mask);
  }
  Answer a;
  a.payload.push_back(c.opcode());
  a.payload.insert(a.payload.end(), reg.begin(), reg.end());
  return a;
}

}  // namespace vt::sim
