#include "Dispatch.h"

namespace vt {

void DispatchTable::add(std::uint8_t first, std::uint8_t last, ReplyHandler h) {
  entries_.push_back(Entry{first, last, std::move(h)});
}

bool DispatchTable::hasOwner(std::uint8_t opcode) const {
  for (const Entry& e : entries_)
    if (opcode >= e.first && opcode <= e.last) return true;
  return false;
}

bool DispatchTable::dispatch(const RxBuffer& rx, int length) const {
  bool ran = false;
  const std::uint8_t op = rx[0];
  for (const Entry& e : entries_) {
    if (op >= e.first && op <= e.last) {
      e.handler(rx, length);
      ran = true;
      break;
    }
  }
  for (const auto& f : after_) f();
  return ran;
}

}  // namespace vt
