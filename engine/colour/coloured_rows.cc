#include "engine/colour/coloured_rows.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/colour/count_colours.h"
#include "engine/colour/palette.h"
#include "engine/colour/colour_modes.h"
#include "engine/colour/smoothing.h"
#include "engine/map/escape_dispatch.h"

bool StoredAsRgb(const PictureText& text) {
  return text.smoothing > 0 || !ColoursArePaletteEntries(text.colouring);
}

PictureFrame RenderedGrid(const PictureText& text) {
  PictureFrame grid = text.frame;
  if (text.smoothing > 0) {
    grid.width = text.frame.width * text.smoothing;
    grid.height = text.frame.height * text.smoothing;
  }
  return grid;
}

PictureColours::PictureColours(const PictureText& text, const Palette& palette, const RenderMachine& machine)
    : text_(text), palette_(palette), grid_(RenderedGrid(text)), kernel_(ResolveKernel(machine.kernel)),
      rgb_(StoredAsRgb(text)),
      colours_(CountColoursOf(palette, text.colouring, CountPositionsOf(text.colouring, text.set, grid_, machine))),
      cycle_(ColoursOf(palette)) {}

/// Colours a picture's rendered rows as they come, from its first: each
/// by a table of each count's index or colour, or in a mode by sample
/// (smooth) by each sample's position, which the mode's samplePosition finds
/// as it renders. With smoothing, every n sample rows are averaged into one
/// stored row.
class RowColourer {
 public:
  /// width stored pixels a row; asRgb: colours even where indices would do.
  RowColourer(const PictureColours& c, int32_t width, bool asRgb)
      : c_(c), averaged_(c.text_.smoothing > 0), rgb_(c.rgb_ || asRgb), n_(averaged_ ? c.text_.smoothing : 1),
        width_(width), stored_(static_cast<size_t>(width) * (rgb_ ? 3 : 1)),
        sampleColours_(averaged_ ? static_cast<size_t>(width) * n_ * 3 : 0) {
    if (averaged_) averager_.emplace(width, n_, c.colours_.colour);
  }

  /// Takes the next rendered row (positions null but in a mode by sample):
  /// the stored row once it is whole, else null.
  const uint8_t* Take(const uint8_t* counts, const double* positions) {
    if (!averaged_) {
      if (positions != nullptr) {
        RgbOfPositions(c_.cycle_, c_.text_.colouring, positions, width_, stored_.data());
      } else if (rgb_) {
        RgbOfCounts(c_.colours_, counts, width_, stored_.data());
      } else {
        IndicesOfCounts(c_.colours_, counts, width_, stored_.data());
      }
      return stored_.data();
    }
    if (positions != nullptr) {
      RgbOfPositions(c_.cycle_, c_.text_.colouring, positions, width_ * n_, sampleColours_.data());
      averager_->AddRgbRow(sampleColours_.data());
    } else {
      averager_->AddRow(counts);
    }
    if (++pending_ < n_) return nullptr;
    pending_ = 0;
    averager_->TakeRow(stored_.data());
    return stored_.data();
  }

 private:
  const PictureColours& c_;
  const bool averaged_;
  const bool rgb_;
  const int32_t n_;
  const int32_t width_;
  std::vector<uint8_t> stored_;
  std::vector<uint8_t> sampleColours_;
  std::optional<SampleAverager> averager_;
  int32_t pending_ = 0;
};

namespace {

/// Sample rows a rectangle renders at a time: SIMD lanes run along its rows,
/// and a few rows together keep them full at a row's end.
constexpr int32_t kRectangleBandRows = 16;

}  // namespace

void PictureColours::RenderRectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool asRgb,
                                     uint8_t* out) const {
  // The grid's own pixel coordinates (View), so every sample lies where the
  // whole picture has it.
  const ColourModeRow& mode = ColourModeRowOf(text_.colouring.mode);
  const bool bySample = mode.positions == PositionRule::kSample;
  const int32_t n = text_.smoothing > 0 ? text_.smoothing : 1;
  const View view = View::Of(grid_);
  const int32_t gridWidth = width * n;
  std::vector<double> xs(static_cast<size_t>(gridWidth));
  for (int32_t c = 0; c < gridWidth; ++c) xs[c] = view.X(x * n + c);
  const int32_t bandRows = std::max(1, kRectangleBandRows / n) * n;
  std::vector<uint8_t> counts(static_cast<size_t>(gridWidth) * bandRows);
  std::vector<double> values(bySample ? counts.size() : 0);
  RowColourer colourer(*this, width, asRgb);
  const size_t rowBytes = static_cast<size_t>(width) * (rgb_ || asRgb ? 3 : 1);
  uint8_t* to = out;
  for (int32_t first = 0; first < height * n; first += bandRows) {
    const int32_t rows = std::min(bandRows, height * n - first);
    double ys[kRectangleBandRows + kMostSmoothing];
    for (int32_t i = 0; i < rows; ++i) ys[i] = view.Y(y * n + first + i);
    ComputeBand(kernel_, text_.set, xs.data(), gridWidth, ys, rows, counts.data(),
                bySample ? values.data() : nullptr);
    for (int32_t i = 0; i < rows; ++i) {
      const size_t at = static_cast<size_t>(i) * gridWidth;
      if (bySample) {
        for (int32_t c = 0; c < gridWidth; ++c) values[at + c] = mode.samplePosition(counts[at + c], values[at + c]);
      }
      const uint8_t* stored = colourer.Take(counts.data() + at, bySample ? values.data() + at : nullptr);
      if (stored == nullptr) continue;
      memcpy(to, stored, rowBytes);
      to += rowBytes;
    }
  }
}

bool ComputeColouredRows(const PictureText& text, const Palette& palette, const RenderMachine& machine,
                         const ColouredRowDeliver& deliver, const SamplesRendered& samplesRendered) {
  const PictureColours colours(text, palette, machine);
  const PictureFrame& grid = colours.grid();
  const int32_t width = text.frame.width > 0 ? text.frame.width : 0;
  const int32_t n = text.smoothing > 0 ? text.smoothing : 1;
  RowColourer colourer(colours, width, false);
  const auto take = [&](int32_t row, const uint8_t* counts, const double* rowPositions) {
    if (samplesRendered && !samplesRendered(row, counts, rowPositions)) return false;
    const uint8_t* stored = colourer.Take(counts, rowPositions);
    return stored == nullptr || deliver(row / n, stored);
  };
  const ColourModeRow& mode = ColourModeRowOf(text.colouring.mode);
  if (mode.positions == PositionRule::kSample) {
    return ComputeSamplePositionRows(text.set, grid, machine, RowOrder::kTopFirst, mode.samplePosition,
                                     [&](int32_t row, const uint8_t* counts, const double* positions) {
                                       return take(row, counts, positions);
                                     });
  }
  return ComputePictureRows(text.set, grid, machine, RowOrder::kTopFirst,
                            [&](int32_t row, const uint8_t* counts) { return take(row, counts, nullptr); });
}
