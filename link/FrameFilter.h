#pragma once
// Which frames the analyzer's table shows: some opcodes (or all), one
// direction (or both), and whether polls and their replies are hidden.

#include "FrameEvent.h"

#include <QString>

#include <bitset>
#include <optional>

namespace vt {

enum class DirectionFilter { Both, Tx, Rx };

struct FrameFilter {
  std::bitset<256> opcodes;  // none set: every opcode
  DirectionFilter direction = DirectionFilter::Both;
  bool hidePolls = false;

  bool accepts(const FrameEvent& e) const;
  bool operator==(const FrameFilter&) const = default;
};

// An opcode list as typed: hex opcodes and ranges separated by spaces or
// commas ("31 40-43, 9F", an optional 0x before each). Empty text is every
// opcode; nullopt when the text is not such a list.
std::optional<std::bitset<256>> parseOpcodeList(const QString& text);

}  // namespace vt
