#include "engine/picture_rows.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap.h"
#include "engine/escape_dispatch.h"

namespace {

/// Pixels a thread takes at a time, in whole rows: enough that the end of a
/// band, where SIMD lanes wait for its slowest pixels, is short against it.
constexpr int32_t kBandPixels = 8192;
constexpr int32_t kMostRowsPerBand = 16;

/// The start x of every column: the same for every row, so computed once.
std::vector<double> ColumnStarts(const View& view, int32_t width) {
  std::vector<double> xs(static_cast<size_t>(width));
  for (int32_t c = 0; c < width; ++c) xs[c] = view.X(c);
  return xs;
}

/// The picture's bands: the rows in the pipeline's order, each band's start
/// points, and the kernel that fills it.
class PictureBands {
 public:
  PictureBands(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
               RowOrder order)
      : set_(set), view_(View::Of(frame)), width_(std::max(frame.width, 0)),
        kernel_(ResolveKernel(machine.kernel)), xs_(ColumnStarts(view_, width_)), last_(frame.height - 1),
        order_(order) {}

  int32_t Width() const { return width_; }
  int32_t RowsPerBand() const { return std::clamp(kBandPixels / std::max(width_, 1), 1, kMostRowsPerBand); }

  /// The pipeline counts its rows down from height - 1; top first, its row
  /// d is the picture's row height - 1 - d.
  int32_t PictureRow(int32_t pipelineRow) const {
    return order_ == RowOrder::kBottomFirst ? pipelineRow : last_ - pipelineRow;
  }

  /// Fills the band of the pipeline's rows firstRow down; squaredDistances
  /// may be null.
  void Compute(int32_t firstRow, int32_t rows, uint8_t* counts, double* squaredDistances) const {
    double ys[kMostRowsPerBand];
    for (int32_t i = 0; i < rows; ++i) ys[i] = view_.Y(PictureRow(firstRow - i));
    ComputeBand(kernel_, set_, xs_.data(), width_, ys, rows, counts, squaredDistances);
  }

 private:
  const CoefficientSet& set_;
  const View view_;
  const int32_t width_;
  const RenderKernel kernel_;
  const std::vector<double> xs_;
  const int32_t last_;
  const RowOrder order_;
};

}  // namespace

bool ComputePictureRows(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                        RowOrder order, const RowDeliver& deliver) {
  const PictureBands bands(set, frame, machine, order);
  return ComputeRowsBottomUp(
      frame.height, bands.Width(), RenderThreadCount(machine.threads), bands.RowsPerBand(),
      [&](int32_t firstRow, int32_t rows, uint8_t* counts) {
        bands.Compute(firstRow, rows, counts, nullptr);
      },
      [&](int32_t row, const uint8_t* counts) { return deliver(bands.PictureRow(row), counts); });
}

bool ComputePictureRowsWithDistances(const CoefficientSet& set, const PictureFrame& frame,
                                     const RenderMachine& machine, RowOrder order,
                                     const DistanceRowDeliver& deliver) {
  const PictureBands bands(set, frame, machine, order);
  return ComputeRowsAndDistancesBottomUp(
      frame.height, bands.Width(), RenderThreadCount(machine.threads), bands.RowsPerBand(),
      [&](int32_t firstRow, int32_t rows, uint8_t* counts, double* squaredDistances) {
        bands.Compute(firstRow, rows, counts, squaredDistances);
      },
      [&](int32_t row, const uint8_t* counts, const double* squaredDistances) {
        return deliver(bands.PictureRow(row), counts, squaredDistances);
      });
}

bool RenderToMemory(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                    RowOrder order, PixelValues values, std::vector<uint8_t>& pixels,
                    const std::atomic<bool>* cancel) {
  const size_t width = static_cast<size_t>(std::max(frame.width, 0));
  const int32_t height = std::max(frame.height, 0);
  pixels.resize(width * static_cast<size_t>(height));
  return ComputePictureRows(set, frame, machine, order, [&](int32_t row, const uint8_t* counts) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    const int32_t place = order == RowOrder::kTopFirst ? row : height - 1 - row;
    uint8_t* out = pixels.data() + static_cast<size_t>(place) * width;
    if (values == PixelValues::kPaletteIndices) {
      PaletteIndices(counts, static_cast<int32_t>(width), out);
    } else if (width > 0) {
      memcpy(out, counts, width);
    }
    return true;
  });
}
