#pragma once
// The 32 presets stored in the unit.

#include "LinkEngine.h"
#include "Task.h"

namespace vt {

inline constexpr int kPresetCount = 32;

// Reads all presets, 40 n for n = 0..31, each answer awaited, with the poll
// suspended for the whole load and one more poll tick at its end.
Task LoadPresets(SlotLease& lease);

}  // namespace vt
