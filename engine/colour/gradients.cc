#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"

namespace {

/// A gradient's key colours, evenly around the cycle and back to the first,
/// the whole sequence repeats times: most pixels of a picture have small
/// counts, so a sequence must come round in fewer than 120 counts to show.
struct KeyedGradient {
  std::string_view name;
  std::span<const Rgb> keys;
  int repeats;
};

// Each runs dark to light and back, so that neighbouring counts differ in
// lightness as well as hue and the cycle has no seam.
constexpr Rgb kEmber[] = {{8, 0, 0},       {110, 10, 0},   {215, 70, 0}, {255, 170, 30},
                          {255, 245, 190}, {255, 170, 30}, {180, 40, 0}, {60, 0, 0}};
constexpr Rgb kOcean[] = {{0, 7, 100}, {32, 107, 203}, {237, 255, 255}, {255, 170, 0}, {0, 2, 0}};
constexpr Rgb kGlacier[] = {{4, 12, 30},     {20, 60, 110},  {70, 150, 190},
                            {200, 240, 250}, {70, 150, 190}, {20, 60, 110}};
constexpr Rgb kDusk[] = {{20, 8, 50},     {110, 20, 110}, {220, 60, 90}, {255, 160, 60},
                         {255, 230, 150}, {220, 60, 90},  {110, 20, 110}};
constexpr Rgb kMoss[] = {{10, 25, 10},    {50, 90, 30},  {150, 160, 60},
                         {235, 225, 170}, {120, 90, 40}, {40, 45, 20}};
constexpr Rgb kMono[] = {{0, 0, 0}, {255, 255, 255}};

constexpr KeyedGradient kKeyedGradients[] = {
    {"ember", kEmber, 4}, {"ocean", kOcean, 4}, {"glacier", kGlacier, 4},
    {"dusk", kDusk, 4},   {"moss", kMoss, 4},   {"mono", kMono, 6},
};

std::vector<Rgb> Repeated(std::span<const Rgb> keys, int times) {
  std::vector<Rgb> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

}  // namespace

CycleColours CyclicGradient(std::span<const Rgb> colours) {
  const int n = static_cast<int>(colours.size());
  CycleColours gradient{};
  if (n == 0) return gradient;
  for (int e = 0; e < kColourCycle; ++e) {
    // e x n is exact in a double; the division is the one rounding of q.
    const double q = static_cast<double>(e) * n / kColourCycle;
    gradient[e] = ColourAtPlace(colours.data(), n, PlaceOnCycle(q, n));
  }
  return gradient;
}

std::vector<std::string_view> GradientNames() {
  std::vector<std::string_view> names = {kRainbowName};
  for (const auto& g : kKeyedGradients) names.push_back(g.name);
  return names;
}

std::optional<CycleColours> GradientOfName(std::string_view name) {
  if (name == kRainbowName) return ColoursOf(BuiltinPalette());
  for (const auto& g : kKeyedGradients)
    if (name == g.name) return CyclicGradient(Repeated(g.keys, g.repeats));
  return std::nullopt;
}
