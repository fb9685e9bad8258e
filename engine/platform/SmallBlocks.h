#pragma once

#include <cstddef>

namespace engine::small_blocks {

// A heap for the small blocks a scene is made of (names, handles' shared state, lists of a
// few items): a race course asks for some 60,000 of them in its first milliseconds and
// gives few back, so glibc finds most in its slow path. Here each block size (in steps of
// 16 bytes, up to kLargest) has its own runs of blocks in one reserved stretch of address
// space, carved and reused by the thread that reserved it: a block costs a few
// instructions either way. Blocks given back stay with that size for the life of the
// process. Where blocks sit changes, nothing else.
constexpr std::size_t kLargest = 512;

// A block of at least `bytes` (up to kLargest), aligned to 16; null when the stretch is
// used up or cannot be reserved, and on threads other than the one that reserved it (the
// caller then takes one from malloc).
void* Allocate(std::size_t bytes);
// Takes back a block Allocate gave; false for any other pointer (which is left alone). A
// block given back on another thread than the one that made it is not used again.
bool Free(void* block);
// The part of the stretch handed out so far, for a caller that has its pages made ahead.
void* Start();

}  // namespace engine::small_blocks
