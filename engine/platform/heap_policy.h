#pragma once
// How the process's heap hands large blocks back. glibc's allocator raises its threshold for
// serving a block from its own mapping each time such a block is freed, so after a while the
// big, short-lived buffers of a long session (a GL driver's textures and command bins, a
// picture resized by dynamic resolution) come from the heap instead, where the holes they
// leave are seldom given back: the resident memory creeps up over an hour of play. A fixed
// threshold keeps every block from 256 KiB up in a mapping of its own, returned on free.
namespace engine {

// Call first thing in main(), before any library (the GL driver above all) allocates.
// Does nothing where the C library is not glibc.
void settleHeapForLongRuns();

}  // namespace engine
