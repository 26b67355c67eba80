#pragma once
// What a fuzz target's checks stop on: a broken invariant aborts, and libFuzzer keeps the input
// that did it.
#include <cstdlib>

namespace fuzz {

inline void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
