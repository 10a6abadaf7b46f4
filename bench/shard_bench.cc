// What splitting a seeded search in shards costs: the processor time (user
// and system, every thread) of one process doing the whole job
// (--shard 0/1) against the sum over N processes doing a shard each, the
// same job. Rounds alternate the two so that the machine's drift falls on
// both; the least and the median of each are compared, the least being the
// figure noise cannot lower.
// Usage: shard_bench OMBRITH [SHARDS [ROUNDS]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/child_cost.h"

namespace {

/// The job: 400 finds of 640 x 480, a few seconds of one core.
const std::vector<std::string> kSearch = {"--png", "--seed", "3", "/N400", "/S0"};

/// The processor seconds of running each shard of count in a folder of its
/// own under a new folder; negative when a run failed.
double CpuOfShards(const std::string& ombrith, int count) {
  const std::string top = NewBenchFolder("ombrith_shard_bench");
  if (top.empty()) return -1;
  double total = 0;
  for (int k = 0; k < count; ++k) {
    const std::string folder = top + "/shard-" + std::to_string(k);
    std::filesystem::create_directory(folder);
    std::vector<std::string> args = {ombrith};
    args.insert(args.end(), kSearch.begin(), kSearch.end());
    args.insert(args.end(), {"--shard", std::to_string(k) + "/" + std::to_string(count)});
    const ChildCost cost = RunChild(args, folder);
    if (!cost.ok) total = -1;
    if (total >= 0) total += cost.cpuSeconds;
  }
  std::filesystem::remove_all(top);
  return total;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: shard_bench OMBRITH [SHARDS [ROUNDS]]\n");
    return 2;
  }
  const std::string ombrith = std::filesystem::absolute(argv[1]).string();
  const int shards = argc > 2 ? atoi(argv[2]) : 4;
  const int rounds = argc > 3 ? atoi(argv[3]) : 7;
  if (shards < 1 || rounds < 1) {
    fprintf(stderr, "shard_bench: SHARDS and ROUNDS are whole numbers from 1\n");
    return 2;
  }
  std::vector<double> whole, split;
  for (int round = 0; round < rounds; ++round) {
    whole.push_back(CpuOfShards(ombrith, 1));
    split.push_back(CpuOfShards(ombrith, shards));
    if (whole.back() < 0 || split.back() < 0) {
      fprintf(stderr, "shard_bench: ombrith failed\n");
      return 1;
    }
  }
  const double leastWhole = *std::min_element(whole.begin(), whole.end());
  const double leastSplit = *std::min_element(split.begin(), split.end());
  printf("seeded search, processor time: one process %.2f s least, %.2f s median | %d shards %.2f s least, "
         "%.2f s median | %+.1f%% least, %+.1f%% median\n",
         leastWhole, Median(whole), shards, leastSplit, Median(split), 100 * (leastSplit / leastWhole - 1),
         100 * (Median(split) / Median(whole) - 1));
  return 0;
}
