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

}  // namespace

bool ComputePictureRows(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                        RowOrder order, const RowDeliver& deliver) {
  const View view = View::Of(frame);
  const int32_t width = std::max(frame.width, 0);
  const RenderKernel kernel = ResolveKernel(machine.kernel);
  const std::vector<double> xs = ColumnStarts(view, width);
  // The pipeline counts its rows down from height - 1; top first, its row d
  // is the picture's row height - 1 - d.
  const int32_t last = frame.height - 1;
  const auto pictureRow = [&](int32_t pipelineRow) {
    return order == RowOrder::kBottomFirst ? pipelineRow : last - pipelineRow;
  };
  const auto compute = [&](int32_t firstRow, int32_t rows, uint8_t* counts) {
    double ys[kMostRowsPerBand];
    for (int32_t i = 0; i < rows; ++i) ys[i] = view.Y(pictureRow(firstRow - i));
    ComputeBand(kernel, set, xs.data(), width, ys, rows, counts);
  };
  const int32_t rowsPerBand = std::clamp(kBandPixels / std::max(width, 1), 1, kMostRowsPerBand);
  return ComputeRowsBottomUp(
      frame.height, width, RenderThreadCount(machine.threads), rowsPerBand, compute,
      [&](int32_t row, const uint8_t* counts) { return deliver(pictureRow(row), counts); });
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
