#include "windowed/pictures/recolouring.h"

#include <algorithm>
#include <array>

#include "engine/count_colours.h"
#include "engine/histogram_colouring.h"

CountPositions KeptCountPositions(ColourMode mode, const KeptView& view) {
  if (mode != ColourMode::kHistogram) return CyclePositions();
  CountHistogram histogram(std::max(view.width, 0), std::max(view.height, 0));
  for (int32_t row = 0; row < view.height; ++row) {
    if (histogram.SamplesRow(row)) histogram.AddRow(view.counts + static_cast<size_t>(row) * view.width);
  }
  return histogram.Positions();
}

void Recolouring::Colour(const Palette& palette, const Colouring& colouring, Rgb32* out, ptrdiff_t stride) {
  // Cycle and histogram: each count's colour once a frame, then a table
  // lookup a pixel. Smooth: each pixel's position was kept as a double, so
  // only q = p x speed + offset and the colour at q are found again.
  const size_t width = static_cast<size_t>(std::max(view_.width, 0));
  const int32_t height = std::max(view_.height, 0);
  if (colouring.mode != ColourMode::kSmooth) {
    const CountPositions positions =
        colouring.mode == ColourMode::kHistogram
            ? (histogram_ ? *histogram_ : *(histogram_ = KeptCountPositions(colouring.mode, view_)))
            : CyclePositions();
    const CountColours colours = CountColoursOf(palette, colouring, positions);
    std::array<Rgb32, kStepCap + 1> table;
    for (int n = 0; n <= kStepCap; ++n) table[n] = Rgb32Of(colours.colour[n]);
    for (int32_t row = 0; row < height; ++row) {
      const uint8_t* counts = view_.counts + row * width;
      Rgb32* pixels = out + row * stride;
      for (size_t c = 0; c < width; ++c) pixels[c] = table[std::min<int>(counts[c], kStepCap)];
    }
    return;
  }
  if (smooth_.size() != width * height) {
    smooth_.resize(width * height);
    for (size_t i = 0; i < smooth_.size(); ++i) {
      smooth_[i] = SmoothPosition(std::min<int>(view_.counts[i], kStepCap), view_.distances[i]);
    }
  }
  const CycleColours colours = ColoursOf(palette);
  for (int32_t row = 0; row < height; ++row) {
    const double* positions = smooth_.data() + row * width;
    Rgb32* pixels = out + row * stride;
    for (size_t c = 0; c < width; ++c)
      pixels[c] = Rgb32Of(ColourOfPosition(colours, colouring, positions[c]));
  }
}
