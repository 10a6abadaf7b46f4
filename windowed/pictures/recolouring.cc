#include "windowed/pictures/recolouring.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/colour/count_colours.h"
#include "engine/colour/histogram_colouring.h"
#include "engine/colour/palette.h"
#include "engine/map/smooth_position.h"

namespace {

/// Fewest pixels worth a second thread: a smooth frame of a small view
/// takes less than starting one.
constexpr size_t kFewestPixelsToShare = size_t{1} << 16;

/// Runs rows(first, end) over rows 0 to height: the lower half on a thread
/// of its own when pixels are many and there is a second processor. Each
/// pixel is found by itself, so the halves give what one pass gives.
template <typename Rows>
void ShareRows(int32_t height, size_t pixels, const Rows& rows) {
  const int32_t half = height / 2;
  if (pixels >= kFewestPixelsToShare && std::thread::hardware_concurrency() > 1) {
    try {
      std::thread lower([&] { rows(half, height); });
      rows(0, half);
      lower.join();
      return;
    } catch (const std::system_error&) {
      // No thread to be had: the rows are done here.
    }
  }
  rows(0, height);
}

}  // namespace

CountPositions KeptCountPositions(ColourMode mode, const KeptView& view) {
  return CountPositionsOf(mode, view.width, view.height, [&view](CountHistogram& histogram) {
    for (int32_t row = 0; row < view.height; ++row) {
      if (histogram.SamplesRow(row)) histogram.AddRow(view.counts + static_cast<size_t>(row) * view.width);
    }
  });
}

void Recolouring::Colour(const Palette& palette, const Colouring& colouring, Rgb32* out, ptrdiff_t stride) {
  // By count: each count's colour once a frame, then the engine's lookup a
  // pixel. By sample: each pixel's position was kept as a double, so only
  // q = p x speed + offset and the colour at q are found again, a row at a
  // time by the engine's writer's own function.
  const size_t width = static_cast<size_t>(std::max(view_.width, 0));
  const int32_t height = std::max(view_.height, 0);
  if (!PositionsBySample(colouring.mode)) {
    auto counted = counted_.find(colouring.mode);
    if (counted == counted_.end())
      counted = counted_.emplace(colouring.mode, KeptCountPositions(colouring.mode, view_)).first;
    const CountColours colours = CountColoursOf(palette, colouring, counted->second);
    std::array<Rgb32, kStepCap + 1> table;
    std::transform(colours.colour.begin(), colours.colour.end(), table.begin(), Rgb32Of);
    for (int32_t row = 0; row < height; ++row) {
      Rgb32* pixels = out + row * stride;
      LookUpCounts(table, view_.counts + row * width, static_cast<int32_t>(width),
                   [pixels](int32_t c, Rgb32 pixel) { pixels[c] = pixel; });
    }
    return;
  }
  if (sampled_ != colouring.mode || positions_.size() != width * height) {
    // As the engine's render finds them, on both processors.
    const SamplePosition position = ColourModeRowOf(colouring.mode).samplePosition;
    positions_.resize(width * height);
    ShareRows(height, positions_.size(), [&](int32_t first, int32_t end) {
      for (size_t i = first * width; i < end * width; ++i) {
        positions_[i] = position(std::min<int>(view_.counts[i], kStepCap), view_.distances[i]);
      }
    });
    sampled_ = colouring.mode;
  }
  const CycleColours colours = ColoursOf(palette);
  ShareRows(height, width * height, [&](int32_t first, int32_t end) {
    std::vector<uint8_t> rgb(3 * width);
    for (int32_t row = first; row < end; ++row) {
      RgbOfPositions(colours, colouring, positions_.data() + row * width, static_cast<int32_t>(width),
                     rgb.data());
      Rgb32* pixels = out + row * stride;
      for (size_t c = 0; c < width; ++c) pixels[c] = Rgb32Of(Rgb{rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2]});
    }
  });
}
