#include "engine/platform/SmallBlocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace engine::small_blocks {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kSizes = kLargest / kStep + 1;  // index 0 unused
constexpr std::size_t kRun = 16 * 1024;               // blocks of one size, carved together
constexpr std::size_t kStretch = 256u * 1024 * 1024;  // address space only, until touched
constexpr std::size_t kRuns = kStretch / kRun;

// Everything here is set up by constant initialisation: blocks are asked for before any
// of the program's own constructors run.
std::atomic<char*> stretch{nullptr};
std::atomic<bool> refused{false};
std::atomic<std::size_t> nextRun{0};
// The block size (in steps) of each run handed out. Written by the thread that takes the
// run before any of its blocks leaves that thread.
std::uint8_t runSize[kRuns];

// The blocks given back and what is left of the current run, per size, of the one thread
// that serves from the stretch: the one that reserved it (the main thread, before main).
// Threads that come and go (a course's mesh builders) take their blocks from malloc, so
// no run is left half used behind them.
struct Shelf {
  bool owner;
  void* given[kSizes];
  char* next[kSizes];
  char* end[kSizes];
};
thread_local Shelf shelf;

char* Stretch() {
  if (char* s = stretch.load(std::memory_order_acquire)) return s;
  if (refused.load(std::memory_order_relaxed)) return nullptr;
  void* m = mmap(nullptr, kStretch, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m == MAP_FAILED) {
    refused.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  char* expected = nullptr;
  if (stretch.compare_exchange_strong(expected, static_cast<char*>(m), std::memory_order_acq_rel)) {
    shelf.owner = true;
    return static_cast<char*>(m);
  }
  munmap(m, kStretch);  // another thread reserved it first
  return expected;
}

void* NewRun(Shelf& s, std::size_t steps) {
  char* base = Stretch();
  if (!base || !s.owner) return nullptr;
  const std::size_t at = nextRun.fetch_add(1, std::memory_order_relaxed);
  if (at >= kRuns) return nullptr;
  runSize[at] = static_cast<std::uint8_t>(steps);
  char* run = base + at * kRun;
  const std::size_t bytes = steps * kStep;
  s.next[steps] = run + bytes;
  s.end[steps] = run + (kRun / bytes) * bytes;
  return run;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes > kLargest) return nullptr;
  const std::size_t steps = bytes == 0 ? 1 : (bytes + kStep - 1) / kStep;
  Shelf& s = shelf;
  if (void* block = s.given[steps]) {
    s.given[steps] = *static_cast<void**>(block);
    return block;
  }
  if (char* block = s.next[steps]; block != s.end[steps]) {
    s.next[steps] = block + steps * kStep;
    return block;
  }
  return NewRun(s, steps);
}

bool Free(void* block) {
  char* base = stretch.load(std::memory_order_relaxed);
  char* p = static_cast<char*>(block);
  if (!base || p < base || p >= base + kStretch) return false;
  const std::size_t steps = runSize[static_cast<std::size_t>(p - base) / kRun];
  Shelf& s = shelf;
  // Given back on another thread (a thread's own start-up block, say): it stays unused.
  if (!s.owner) return true;
  *static_cast<void**>(block) = s.given[steps];
  s.given[steps] = block;
  return true;
}

void* Start() { return stretch.load(std::memory_order_acquire); }

}  // namespace engine::small_blocks
