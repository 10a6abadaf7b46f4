#include "engine/map/neighbours.h"

#include <algorithm>
#include <numeric>

#include "engine/map/generator.h"

namespace {

/// Draws a mutation may make before one alike an earlier one is taken: the
/// maps of two to four moved coefficients number in the thousands, so a
/// repeat this often means the count asked for is more than there are.
constexpr int32_t kDrawsPerMutation = 64;

/// One mutation of centre: kFewestMutated to kMostMutated coefficients,
/// chosen without repeats by a partial shuffle of the twelve, each moved one
/// letter. A coefficient at A can only go up and one at Y only down; any
/// other goes either way, as the draw says.
LetterValues DrawMutation(const LetterValues& centre, uint32_t& state) {
  const int32_t moved = kFewestMutated + NextRandomOf(state) % (kMostMutated - kFewestMutated + 1);
  std::array<int32_t, 12> order;
  std::iota(order.begin(), order.end(), 0);
  LetterValues values = centre;
  for (int32_t i = 0; i < moved; ++i) {
    const int32_t pick = i + NextRandomOf(state) % (12 - i);
    std::swap(order[i], order[pick]);
    int32_t& k = values[order[i]];
    const bool up = k == kLowestLetterValue || (k != kHighestLetterValue && NextRandomOf(state) % 2 == 0);
    k += up ? 1 : -1;
  }
  return values;
}

}  // namespace

std::vector<CoefficientSet> OneStepNeighbours(const CoefficientSet& centre) {
  std::vector<CoefficientSet> maps;
  const std::optional<LetterValues> values = LetterValuesOf(centre);
  if (!values) return maps;
  maps.reserve(kMostNeighbours);
  for (int i = 0; i < 12; ++i) {
    for (const int32_t step : {-1, 1}) {
      const int32_t k = (*values)[i] + step;
      if (k < kLowestLetterValue || k > kHighestLetterValue) continue;
      LetterValues near = *values;
      near[i] = k;
      maps.push_back(SetOfLetterValues(near));
    }
  }
  return maps;
}

std::vector<CoefficientSet> RandomMutations(const CoefficientSet& centre, int32_t count, uint32_t seed) {
  std::vector<CoefficientSet> maps;
  const std::optional<LetterValues> values = LetterValuesOf(centre);
  if (!values || count <= 0) return maps;
  std::vector<LetterValues> drawn;
  drawn.reserve(static_cast<size_t>(count));
  uint32_t state = seed;
  while (static_cast<int32_t>(drawn.size()) < count) {
    LetterValues mutation = DrawMutation(*values, state);
    for (int32_t draw = 1; draw < kDrawsPerMutation; ++draw) {
      if (std::find(drawn.begin(), drawn.end(), mutation) == drawn.end()) break;
      mutation = DrawMutation(*values, state);
    }
    drawn.push_back(mutation);
  }
  for (const LetterValues& mutation : drawn) maps.push_back(SetOfLetterValues(mutation));
  return maps;
}
