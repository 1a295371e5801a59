#pragma once
// A broken invariant inside a fuzz target: say which and abort, so that the
// fuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

namespace vt::fuzz {

inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace vt::fuzz
