#pragma once

namespace engine {

// Sets up the C heap for a run that builds a whole race course in a few milliseconds and
// exits: large blocks (a vector's growth, a mesh's buffers) come from the heap instead of
// being mapped and unmapped on every growth, freed memory stays with the process, and the
// heap grows in one padded step whose pages the system may back with huge pages. The
// first touch of a fresh page is a fault; a race course touches some 3,000 of them,
// which cost more than building it. Call it first thing in main; it does nothing where
// the heap is not glibc's own (under a sanitizer). Allocation results are the same, only
// where they sit changes.
void PrepareHeapForShortRun();

}  // namespace engine
