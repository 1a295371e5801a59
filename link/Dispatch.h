#pragma once
// Reply dispatch: subsystems register a handler for an inclusive opcode range;
// the first matching registration wins. After-reply routines run after every
// good reply, whether or not a handler matched.

#include "Reception.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vt {

using ReplyHandler = std::function<void(const RxBuffer& rx, int length)>;

class DispatchTable {
 public:
  void add(std::uint8_t first, std::uint8_t last, ReplyHandler h);
  void add(std::uint8_t opcode, ReplyHandler h) { add(opcode, opcode, std::move(h)); }
  void addAfterReply(std::function<void()> f) { after_.push_back(std::move(f)); }

  // Runs the owner of rx[0] (if any), then every after-reply routine. Returns whether an owner ran.
  bool dispatch(const RxBuffer& rx, int length) const;
  bool hasOwner(std::uint8_t opcode) const;

 private:
  struct Entry {
    std::uint8_t first, last;
    ReplyHandler handler;
  };
  std::vector<Entry> entries_;
  std::vector<std::function<void()>> after_;
};

}  // namespace vt
