#pragma once

#include <cstddef>

namespace engine {

// Sets up the C heap for a short run that builds a whole race course at once: large
// blocks (a vector's growth, a mesh's buffers) come from the heap instead of being mapped
// and unmapped on every growth, freed memory stays with the process, and the heap grows
// now, in one padded step whose pages are only reserved. Call it first thing in main; it
// does nothing where the heap is not glibc's own (under a sanitizer). Where blocks sit
// changes, nothing else.
void PrepareHeapForShortRun();

// The first touch of each fresh page of memory is a page fault, and a race course touches
// some 2,000 of them (about 8 MB of heap): on a virtual machine each costs microseconds.
// This hands the first `bytes` of the heap's free end to a thread of its own that makes
// the system back them now, on another core, ahead of the allocations that will use
// them; likewise the first `smallBlockBytes` of the small blocks' stretch, where the
// program keeps them (engine/platform/SmallBlocks.h). Only the system's bookkeeping
// changes: the pages read as zero as before. Does nothing unless PrepareHeapForShortRun
// took effect, or where the system cannot do it.
void PrefaultHeap(std::size_t bytes, std::size_t smallBlockBytes = 0);

}  // namespace engine
