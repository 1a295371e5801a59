#include "Dispatch.h"

#include "Opcodes.h"

#include <QLoggingCategory>

namespace vt {

namespace {
Q_LOGGING_CATEGORY(lcDispatch, "vantelor.link.dispatch")
}  // namespace

void DispatchTable::add(std::uint8_t first, std::uint8_t last, ReplyHandler h) {
  // The analyzer decodes by the opcode table: a handler for a reply the table
  // does not know as handled would be decoded one way and handled another.
  for (int op = first; op <= last; ++op) {
    const OpcodeInfo* info = findOpcode(std::uint8_t(op));
    if (!info || !info->handled)
      qCWarning(lcDispatch, "a handler registered for reply 0x%02X, which the opcode table does not mark handled", op);
  }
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
