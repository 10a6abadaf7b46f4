#include "engine/map/shard.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(ShardTest, ContiguousSharesCoverEveryItemOnce) {
  struct Case {
    int64_t total, count;
  } cases[] = {{0, 3}, {1, 4}, {10, 1}, {10, 3}, {7, 7}, {1000003, 64}};
  for (const Case& c : cases) {
    int64_t next = 0;
    for (int64_t k = 0; k < c.count; ++k) {
      const ItemRange share = ContiguousShare(c.total, Shard{k, c.count});
      EXPECT_EQ(share.first, next) << c.total << " in " << c.count;
      EXPECT_LE(share.end - share.first, c.total / c.count + 1);
      EXPECT_GE(share.end - share.first, c.total / c.count);
      next = share.end;
    }
    EXPECT_EQ(next, c.total);
  }
}

TEST(ShardTest, DealtItemsGoToExactlyOneShard) {
  for (int64_t item = 0; item < 50; ++item) {
    int takers = 0;
    for (int64_t k = 0; k < 7; ++k) takers += Shard{k, 7}.Takes(item);
    EXPECT_EQ(takers, 1) << item;
  }
}

TEST(ShardTest, SubRunSeedsOfOneSeedDiffer) {
  std::set<uint32_t> seen;
  for (int64_t item = 0; item < 100000; ++item) seen.insert(SubRunSeed(2026, item));
  EXPECT_EQ(seen.size(), 100000u);
  // Fixed values: the README gives the rule, and finds are named by it.
  EXPECT_EQ(MixSeed(0), 0u);
  EXPECT_EQ(SubRunSeed(2026, 0), 3885732266u);
  EXPECT_EQ(SubRunSeed(2026, 1), 2261718522u);
  EXPECT_NE(SubRunSeed(7, 0), SubRunSeed(8, 0));
}
