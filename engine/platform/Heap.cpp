#include "engine/platform/Heap.h"

#include "engine/platform/SmallBlocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {

constexpr int kMiB = 1024 * 1024;
// glibc's largest mapping threshold; a race's largest block is well below it.
constexpr int kMapThreshold = 32 * kMiB;
// More than a race course and its run take (about 8 MB of heap), so the heap grows once.
constexpr int kTopPad = 64 * kMiB;
constexpr int kTrimThreshold = 256 * kMiB;
constexpr std::uintptr_t kPage = 4096;

bool prepared = false;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

void PrepareHeapForShortRun() {
  if (mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 0) return;  // not glibc's heap
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_TOP_PAD, kTopPad);
  // A block bigger than what is left at the heap's top makes it grow by the pad now;
  // freed, it goes back to the top.
  void* volatile grow = std::malloc(kMiB);
  std::free(grow);
  prepared = true;
}

void PrefaultHeap(std::size_t bytes, std::size_t smallBlockBytes) {
  if (!prepared) return;
  // The heap's free end runs from `top` to the break: the next blocks come from there.
  const std::uintptr_t brk = Address(sbrk(0));
  const std::uintptr_t top = brk - mallinfo2().keepcost;
  const std::uintptr_t begin = top & ~(kPage - 1);
  const std::uintptr_t end = std::min(brk, top + bytes) & ~(kPage - 1);
  if (brk == static_cast<std::uintptr_t>(-1) || end <= begin) return;
  // The small blocks' stretch fills from its start; the first of it is in use already.
  const std::uintptr_t blocks = Address(small_blocks::Start());
  const std::uintptr_t blocksEnd = blocks ? (blocks + smallBlockBytes) & ~(kPage - 1) : 0;
  // Only the system's calls: the thread reads and writes nothing of the program. A
  // system without the call (before Linux 5.14) refuses it and the pages fault as before.
  std::thread([begin, end, blocks, blocksEnd] {
    if (blocksEnd > blocks)
      madvise(reinterpret_cast<void*>(blocks), blocksEnd - blocks, MADV_POPULATE_WRITE);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  }).detach();
}

}  // namespace engine
