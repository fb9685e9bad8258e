#include "engine/platform/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

namespace blocks = engine::small_blocks;

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(SmallBlocksTest, BlocksOfEverySizeAreAlignedSeparateAndComeBackForTheirSize) {
  struct Case {
    std::size_t bytes;
    int count;  // more than one run's worth for the small sizes
  };
  const Case cases[] = {{0, 20},   {1, 1500}, {16, 1100}, {17, 600}, {100, 300},
                        {255, 80}, {256, 80}, {300, 70},  {512, 40}};
  for (const Case& c : cases) {
    std::vector<unsigned char*> got;
    for (int i = 0; i < c.count; ++i) {
      auto* p = static_cast<unsigned char*>(blocks::Allocate(c.bytes));
      ASSERT_NE(p, nullptr) << c.bytes;
      EXPECT_TRUE(Aligned(p)) << c.bytes;
      std::memset(p, i & 0xff, c.bytes);
      got.push_back(p);
    }
    // No block overlaps another: each still holds what was written into it.
    for (int i = 0; i < c.count; ++i)
      for (std::size_t b = 0; b < c.bytes; ++b)
        ASSERT_EQ(got[i][b], i & 0xff) << c.bytes << " block " << i;
    for (unsigned char* p : got) EXPECT_TRUE(blocks::Free(p));
    // Given back, the last block is the next one of that size.
    void* again = blocks::Allocate(c.bytes);
    EXPECT_EQ(again, got.back()) << c.bytes;
    blocks::Free(again);
  }
}

TEST(SmallBlocksTest, OtherPointersAndLargeSizesAreLeftToMalloc) {
  EXPECT_EQ(blocks::Allocate(blocks::kLargest + 1), nullptr);
  void* fromMalloc = std::malloc(64);
  EXPECT_FALSE(blocks::Free(fromMalloc));
  std::free(fromMalloc);
  int onStack = 0;
  EXPECT_FALSE(blocks::Free(&onStack));
  void* block = blocks::Allocate(64);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(blocks::Start(), nullptr);
  EXPECT_TRUE(blocks::Free(block));
}

TEST(SmallBlocksTest, OnlyTheThreadThatReservedTheStretchServesFromIt) {
  // This thread's first block reserves the stretch (if an earlier test has not).
  void* mine = blocks::Allocate(32);
  ASSERT_NE(mine, nullptr);
  void* theirs = &theirs;
  bool tookMine = false;
  std::thread([&] {
    theirs = blocks::Allocate(32);
    tookMine = blocks::Free(mine);
  }).join();
  EXPECT_EQ(theirs, nullptr) << "another thread is left to malloc";
  EXPECT_TRUE(tookMine) << "a block of the stretch is taken back on any thread";
  // Given back there, it is not handed out again.
  void* next = blocks::Allocate(32);
  EXPECT_NE(next, mine);
  blocks::Free(next);
}

}  // namespace
