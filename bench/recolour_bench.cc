// drovik's colour cycling: one recolour of a kept 1280 x 960 view, as each
// frame of cycling does, for each mode with a fractional offset that moves
// every frame. Smooth finds each pixel's position once (the first frame,
// timed apart) and then only its colour; cycle and histogram colour a table
// of the 129 counts a frame. At 30 frames a second
// a frame has 33 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "windowed/pictures/recolouring.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 960;
/// The offset a frame of cycling moves by: 20 colours a second at 60 frames.
constexpr double kOffsetStep = 1.0 / 3;

/// The counts and squared distances the viewer keeps of a view of an
/// accepted set.
struct KeptPicture {
  KeptPicture() : counts(size_t{kWidth} * kHeight), distances(counts.size()) {
    const CoefficientSet set = DecodeLetters("UIESNULXLARA", 12);
    ComputePictureRowsWithDistances(
        set, PictureFrame{-5, 5, 5, -5, kWidth, kHeight}, RenderMachine{}, RowOrder::kTopFirst,
        [this](int32_t row, const uint8_t* c, const double* d) {
          std::memcpy(&counts[size_t{kWidth} * row], c, kWidth);
          std::memcpy(&distances[size_t{kWidth} * row], d, kWidth * sizeof(double));
          return true;
        });
  }
  KeptView View() const { return KeptView{kWidth, kHeight, counts.data(), distances.data()}; }
  std::vector<uint8_t> counts;
  std::vector<double> distances;
};

const KeptPicture& Kept() {
  static const KeptPicture kept;
  return kept;
}

/// Frames of cycling in mode: the offset moves each frame.
void CyclingFrame(benchmark::State& state, ColourMode mode) {
  Recolouring recolouring(Kept().View());
  const Palette palette = BuiltinPalette();
  std::vector<Rgb32> image(size_t{kWidth} * kHeight);
  Colouring colouring{mode, 1.5, 0.25};
  recolouring.Colour(palette, colouring, image.data(), kWidth);  // positions found, untimed
  for (auto _ : state) {
    colouring.offset += kOffsetStep;
    recolouring.Colour(palette, colouring, image.data(), kWidth);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}
void CycleFrame(benchmark::State& state) { CyclingFrame(state, ColourMode::kCycle); }
void HistogramFrame(benchmark::State& state) { CyclingFrame(state, ColourMode::kHistogram); }
void SmoothFrame(benchmark::State& state) { CyclingFrame(state, ColourMode::kSmooth); }
BENCHMARK(CycleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(HistogramFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothFrame)->Unit(benchmark::kMillisecond);

/// A change to smooth colouring of a view just shown: each pixel's position,
/// then its colour.
void SmoothFirstFrame(benchmark::State& state) {
  const Palette palette = BuiltinPalette();
  std::vector<Rgb32> image(size_t{kWidth} * kHeight);
  for (auto _ : state) {
    Recolouring recolouring(Kept().View());
    recolouring.Colour(palette, Colouring{ColourMode::kSmooth, 1.5, 0.25}, image.data(), kWidth);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(SmoothFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
