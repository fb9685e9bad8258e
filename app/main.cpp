#include <cstdlib>
#include <new>

#include "app/Main.h"
#include "engine/platform/Heap.h"
#include "engine/platform/SmallBlocks.h"

// flume: headless runs and the tools run here, without the window's libraries; a run
// that shows a window goes on as flume-window (app/Main.h).
int main(int argc, char** argv) {
  // A headless run is short and may build a whole race course (engine/platform/Heap.h).
  engine::PrepareHeapForShortRun();
  return app::Main(argc, argv, nullptr);
}

// The program's small blocks come from engine/platform/SmallBlocks.h, the rest from
// malloc. A sanitizer keeps its own heap to watch every block.
#if !defined(__SANITIZE_ADDRESS__)

void* operator new(std::size_t bytes) {
  if (void* block = engine::small_blocks::Allocate(bytes)) return block;
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  if (void* block = engine::small_blocks::Allocate(bytes)) return block;
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
  return operator new(bytes, tag);
}

void operator delete(void* block) noexcept {
  if (block && !engine::small_blocks::Free(block)) std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

#endif
