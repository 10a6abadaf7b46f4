// What ranking a find's neighbours costs: 32 maps near it (its one-step
// neighbours, 24 or fewer, and random mutations for the rest) rendered at
// thumbnail size and scored on one core and on two, for a dull, a fine and a
// striking find. Wall time: the work is on several threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/map/letter_code.h"
#include "engine/map/neighbours.h"
#include "engine/picture/map_scores.h"

namespace {

/// Finds of the score panel (testdata/score_panel.tsv), low to high score.
const char* const kFinds[] = {"CSYTVYLTOAKY", "BIEXXODEALLR", "MAOSQHRQGUIM"};
constexpr size_t kMaps = 32;
constexpr uint32_t kSeed = 1;

void ScoreNeighbours(benchmark::State& state) {
  const CoefficientSet centre = DecodeLetters(kFinds[state.range(0)], 12);
  std::vector<CoefficientSet> maps = OneStepNeighbours(centre);
  const int32_t mutations = static_cast<int32_t>(kMaps - maps.size());
  for (const CoefficientSet& map : RandomMutations(centre, mutations, kSeed)) maps.push_back(map);
  const int32_t cores = static_cast<int32_t>(state.range(1));
  PictureFrame frame;
  frame.width = kThumbnailWidth;
  frame.height = kThumbnailHeight;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScoreMaps(maps, frame, RenderMachine{RenderKernel::kAuto, cores}));
  }
  state.SetLabel(std::string(kFinds[state.range(0)]) + ", " + std::to_string(maps.size()) + " maps, " +
                 std::to_string(cores) + " cores");
}
BENCHMARK(ScoreNeighbours)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
