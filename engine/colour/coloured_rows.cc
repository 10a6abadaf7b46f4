#include "engine/colour/coloured_rows.h"

#include <optional>
#include <vector>

#include "engine/colour/count_colours.h"
#include "engine/colour/palette.h"
#include "engine/colour/smoothing.h"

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

bool ComputeColouredRows(const PictureText& text, const Palette& palette, const RenderMachine& machine,
                         const ColouredRowDeliver& deliver, const SamplesRendered& samplesRendered) {
  // Each rendered row is coloured as it arrives: by a table of each count's
  // index or colour, or in a mode by sample (smooth) by each sample's
  // position, which the mode's samplePosition finds as it renders. With
  // smoothing, every n sample rows are averaged into one stored row.
  const PictureFrame grid = RenderedGrid(text);
  const ColourModeRow& mode = ColourModeRowOf(text.colouring.mode);
  const bool bySample = mode.positions == PositionRule::kSample;
  const bool averaged = text.smoothing > 0;
  const bool rgb = StoredAsRgb(text);
  const int32_t n = averaged ? text.smoothing : 1;
  const int32_t width = text.frame.width > 0 ? text.frame.width : 0;
  const int32_t gridWidth = grid.width > 0 ? grid.width : 0;
  const CountColours colours =
      CountColoursOf(palette, text.colouring, CountPositionsOf(text.colouring, text.set, grid, machine));
  const CycleColours cycle = ColoursOf(palette);
  std::optional<SampleAverager> averager;
  if (averaged) averager.emplace(width, n, colours.colour);
  std::vector<uint8_t> stored(static_cast<size_t>(width) * (rgb ? 3 : 1));
  std::vector<uint8_t> sampleColours(bySample && averaged ? static_cast<size_t>(gridWidth) * 3 : 0);

  const auto take = [&](int32_t row, const uint8_t* counts, const double* rowPositions) {
    if (samplesRendered && !samplesRendered(row, counts, rowPositions)) return false;
    if (!averaged) {
      if (rowPositions != nullptr) {
        RgbOfPositions(cycle, text.colouring, rowPositions, width, stored.data());
      } else if (rgb) {
        RgbOfCounts(colours, counts, width, stored.data());
      } else {
        IndicesOfCounts(colours, counts, width, stored.data());
      }
      return deliver(row, stored.data());
    }
    if (rowPositions != nullptr) {
      RgbOfPositions(cycle, text.colouring, rowPositions, gridWidth, sampleColours.data());
      averager->AddRgbRow(sampleColours.data());
    } else {
      averager->AddRow(counts);
    }
    if (row % n != n - 1) return true;
    averager->TakeRow(stored.data());
    return deliver(row / n, stored.data());
  };
  if (bySample) {
    return ComputeSamplePositionRows(text.set, grid, machine, RowOrder::kTopFirst, mode.samplePosition,
                                     [&](int32_t row, const uint8_t* counts, const double* positions) {
                                       return take(row, counts, positions);
                                     });
  }
  return ComputePictureRows(text.set, grid, machine, RowOrder::kTopFirst,
                            [&](int32_t row, const uint8_t* counts) { return take(row, counts, nullptr); });
}
