#include "engine/map/shard.h"

ItemRange ContiguousShare(int64_t total, Shard shard) {
  // index x total stays far below 2^63 for any count of items a run can have.
  auto firstOf = [&](int64_t index) { return index * total / shard.count; };
  return ItemRange{firstOf(shard.index), firstOf(shard.index + 1)};
}

uint32_t MixSeed(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t SubRunSeed(uint32_t seed, int64_t item) {
  return MixSeed(MixSeed(seed) + static_cast<uint32_t>(item));
}
