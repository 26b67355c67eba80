#pragma once
// Heap allocations made by this program so far (every operator new of the benchmark binary
// is counted): a benchmark reads it before and after its loop to report allocations per step.
#include <cstdint>

namespace bench {
uint64_t allocations();
}
