#pragma once
// The positioning sequences' durations in virtual time, printed.

namespace vt::bench {

// Returns 0 when every sequence ended.
int positioningInVirtualTime();

}  // namespace vt::bench
