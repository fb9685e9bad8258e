#include "engine/platform/Heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kMiB = 1024 * 1024;
// glibc's largest mapping threshold; a race's largest block is well below it.
constexpr int kMapThreshold = 32 * kMiB;
// More than a race course and its run take (about 20 MB resident), so the heap grows once.
constexpr int kTopPad = 64 * kMiB;
constexpr int kTrimThreshold = 256 * kMiB;
constexpr std::uintptr_t kHugePage = 2 * kMiB;
// Room for the allocator's own header in front of a block.
constexpr std::uintptr_t kMinGap = 64;

// The block that holds the heap's part below its first huge page, for the whole run
// (volatile: it is never read, and the allocation must not be left out).
void* volatile keptBelow = nullptr;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

void PrepareHeapForShortRun() {
  if (mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 0) return;  // not glibc's heap
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_TOP_PAD, kTopPad);
  // The heap's top (its free end) runs from `top` to the break. A block from there up to
  // the first huge page boundary above the break makes the heap grow by the pad now; the
  // grown pages are only reserved and none of the huge ones is touched before the advice
  // (a page touched first stays small, and so does the huge page around it). The block
  // is never used: what the run allocates from the top lands on huge pages from its
  // first byte.
  void* const before = sbrk(0);
  if (before == reinterpret_cast<void*>(-1)) return;
  const std::uintptr_t topSize = mallinfo2().keepcost;
  const std::uintptr_t top = Address(before) - topSize;
  const std::uintptr_t begin = (Address(before) + kHugePage - 1) & ~(kHugePage - 1);
  keptBelow = std::malloc(std::max(begin - top, topSize + kMinGap) - kMinGap);
  const void* const after = sbrk(0);
  const std::uintptr_t end = Address(after) & ~(kHugePage - 1);
  if (Address(after) <= Address(before) || end <= begin) return;
  // Only advice: where huge pages are off or none is free, the pages stay small.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace engine
