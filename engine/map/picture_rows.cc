#include "engine/map/picture_rows.h"

#include <algorithm>
#include <cstring>

#include "engine/map/escape_dispatch.h"
#include "engine/map/palette_entries.h"

namespace {

/// Pixels a thread takes at a time, in whole rows: enough that the end of a
/// band, where SIMD lanes wait for its slowest pixels, is short against it.
constexpr int32_t kBandPixels = 8192;
constexpr int32_t kMostRowsPerBand = 16;

/// The start x of every column rendered (each step-th of the frame's): the
/// same for every row, so computed once.
std::vector<double> ColumnStarts(const View& view, int32_t columns, int32_t step) {
  std::vector<double> xs(static_cast<size_t>(columns));
  for (int32_t c = 0; c < columns; ++c) xs[c] = view.X(c * step);
  return xs;
}

/// ceil(length / step) for length >= 0 and step >= 1, without overflow.
int32_t SampledLength(int32_t length, int32_t step) { return length / step + (length % step != 0 ? 1 : 0); }

/// The picture's bands: the rows in the pipeline's order, each band's start
/// points, and the kernel that fills it. With a step above 1 only the
/// pixels (c x step, r x step) are rendered, each at the very point it has
/// in the whole frame.
class PictureBands {
 public:
  PictureBands(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
               RowOrder order, int32_t step = 1)
      : set_(set), view_(View::Of(frame)), step_(step),
        width_(SampledLength(std::max(frame.width, 0), step)),
        height_(SampledLength(std::max(frame.height, 0), step)), kernel_(ResolveKernel(machine.kernel)),
        xs_(ColumnStarts(view_, width_, step)), last_(height_ - 1), order_(order) {}

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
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
    for (int32_t i = 0; i < rows; ++i) ys[i] = view_.Y(PictureRow(firstRow - i) * step_);
    ComputeBand(kernel_, set_, xs_.data(), width_, ys, rows, counts, squaredDistances);
  }

 private:
  const CoefficientSet& set_;
  const View view_;
  const int32_t step_;
  const int32_t width_;
  const int32_t height_;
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
      bands.Height(), bands.Width(), RenderThreadCount(machine.threads), bands.RowsPerBand(),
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
      bands.Height(), bands.Width(), RenderThreadCount(machine.threads), bands.RowsPerBand(),
      [&](int32_t firstRow, int32_t rows, uint8_t* counts, double* squaredDistances) {
        bands.Compute(firstRow, rows, counts, squaredDistances);
      },
      [&](int32_t row, const uint8_t* counts, const double* squaredDistances) {
        return deliver(bands.PictureRow(row), counts, squaredDistances);
      });
}

bool ComputeSamplePositionRows(const CoefficientSet& set, const PictureFrame& frame,
                               const RenderMachine& machine, RowOrder order, SamplePosition position,
                               const DistanceRowDeliver& deliver) {
  const PictureBands bands(set, frame, machine, order);
  const int32_t width = bands.Width();
  return ComputeRowsAndDistancesBottomUp(
      bands.Height(), width, RenderThreadCount(machine.threads), bands.RowsPerBand(),
      [&](int32_t firstRow, int32_t rows, uint8_t* counts, double* values) {
        bands.Compute(firstRow, rows, counts, values);
        // The logarithms cost more than the escape of most pixels: taken
        // here, they are spread over every thread.
        const size_t pixels = static_cast<size_t>(rows) * width;
        for (size_t i = 0; i < pixels; ++i) values[i] = position(counts[i], values[i]);
      },
      [&](int32_t row, const uint8_t* counts, const double* positions) {
        return deliver(bands.PictureRow(row), counts, positions);
      });
}

bool ComputeSampleRows(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                       int32_t step, const RowDeliver& deliver) {
  const PictureBands bands(set, frame, machine, RowOrder::kTopFirst, std::max(step, 1));
  return ComputeRowsBottomUp(
      bands.Height(), bands.Width(), RenderThreadCount(machine.threads), bands.RowsPerBand(),
      [&](int32_t firstRow, int32_t rows, uint8_t* counts) {
        bands.Compute(firstRow, rows, counts, nullptr);
      },
      [&](int32_t row, const uint8_t* counts) { return deliver(bands.PictureRow(row), counts); });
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
