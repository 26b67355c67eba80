#include "engine/platform/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void settleHeapForLongRuns() {
#if defined(__GLIBC__)
  // Setting the threshold also stops glibc's adjusting of it and of the heap's trim threshold.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
