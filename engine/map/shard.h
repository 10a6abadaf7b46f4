// A long job split into shards: count disjoint parts, each run by its own
// process on any machine, in any order and as often as a scheduler retries
// it, that together leave the files one process leaves for the whole job.
#pragma once

#include <cstdint>

/// Part index (0 to count - 1) of a job split in count parts.
struct Shard {
  int64_t index = 0;
  int64_t count = 1;

  /// Whether item number item (from 0) of a job is this shard's, when the
  /// items are dealt out in turn: item % count == index.
  bool Takes(int64_t item) const { return item % count == index; }
  bool operator==(const Shard&) const = default;
};

/// Items first to end - 1 of a job: one shard's share when the items are cut
/// into contiguous runs.
struct ItemRange {
  int64_t first = 0;
  int64_t end = 0;
  bool operator==(const ItemRange&) const = default;
};

/// Shard's contiguous share of total items: first = floor(index x total /
/// count), end = the next shard's first, so the shares cover 0 to total - 1
/// once each and differ in size by at most one.
ItemRange ContiguousShare(int64_t total, Shard shard);

/// The seed of sub-run item of a sharded random run seeded with seed:
/// Mix(Mix(seed) + item) modulo 2^32, where Mix is a bijection of 32-bit
/// numbers. So the sub-runs of one seed never share a seed (for item below
/// 2^32), and neighbouring seeds or items draw unrelated sets.
uint32_t SubRunSeed(uint32_t seed, int64_t item);

/// The 32-bit bijection SubRunSeed mixes with: x ^= x >> 16, x *= 0x7feb352d,
/// x ^= x >> 15, x *= 0x846ca68b, x ^= x >> 16.
uint32_t MixSeed(uint32_t x);
