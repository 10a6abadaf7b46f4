#include "engine/video/cycle_video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/colour/coloured_rows.h"
#include "engine/colour/count_colours.h"
#include "engine/colour/histogram_colouring.h"
#include "engine/colour/palette.h"
#include "engine/colour/smoothing.h"
#include "engine/map/row_pipeline.h"
#include "engine/video/zoom_path.h"

namespace {

/// Output rows a recolouring thread takes at the least: below that a
/// thread costs more to start than it saves.
constexpr int32_t kLeastRowsAThread = 64;

/// Each byte's colour as red, green, blue and a spare byte, so that a pixel
/// is one load of four bytes from a table the processor keeps close.
using RgbOfByte = std::array<std::array<uint8_t, 4>, 256>;

/// The colour a stored pixel of each count has: its palette entry's when
/// the picture keeps indices, else its own; a count above kStepCap as
/// kStepCap's (LookUpCounts).
RgbOfByte StoredColourOfCount(const CountColours& colours, const Palette& palette) {
  RgbOfByte table{};
  for (int byte = 0; byte < 256; ++byte) {
    const int n = std::min(byte, kStepCap);
    if (colours.paletteEntries) {
      const uint8_t* entry = &palette[static_cast<size_t>(colours.index[n]) * 4];  // blue, green, red
      table[byte] = {entry[2], entry[1], entry[0], 0};
    } else {
      const Rgb& c = colours.colour[n];
      table[byte] = {c.red, c.green, c.blue, 0};
    }
  }
  return table;
}

/// A pixel whose samples have more than one count (no count is above
/// kStepCap once clamped).
constexpr uint8_t kMixedSamples = 255;
static_assert(kStepCap < kMixedSamples);

/// Each output pixel's one count, or kMixedSamples: of a grid of counts n
/// samples a side per pixel, width x height pixels.
std::vector<uint8_t> UniformCounts(const std::vector<uint8_t>& counts, int32_t width, int32_t height, int32_t n) {
  std::vector<uint8_t> uniform(static_cast<size_t>(width) * height);
  const size_t gridWidth = static_cast<size_t>(width) * n;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* block = counts.data() + static_cast<size_t>(y) * n * gridWidth + static_cast<size_t>(x) * n;
      const int first = std::min<int>(block[0], kStepCap);
      bool same = true;
      for (int32_t i = 0; i < n && same; ++i) {
        for (int32_t j = 0; j < n && same; ++j) same = std::min<int>(block[i * gridWidth + j], kStepCap) == first;
      }
      uniform[static_cast<size_t>(y) * width + x] = same ? static_cast<uint8_t>(first) : kMixedSamples;
    }
  }
  return uniform;
}

/// Splits rows first to end into bands, one a thread, and runs band on each.
template <typename Band>
void InBands(int32_t rows, int32_t threads, const Band& band) {
  const int32_t parts = std::clamp(rows / kLeastRowsAThread, 1, std::max(threads, 1));
  if (parts == 1) return band(0, rows);
  std::vector<std::thread> helpers;
  for (int32_t p = 1; p < parts; ++p) {
    helpers.emplace_back(band, static_cast<int32_t>(static_cast<int64_t>(rows) * p / parts),
                         static_cast<int32_t>(static_cast<int64_t>(rows) * (p + 1) / parts));
  }
  band(0, static_cast<int32_t>(rows / parts));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

double MostCycleRate() { return kColourCycle * kMostVideoFps; }

bool UsableCycleRate(double rate) {
  return std::isfinite(rate) && rate != 0 && std::fabs(rate) <= MostCycleRate();
}

double CycleFrames::OffsetAt(int64_t k) const {
  if (periods == 0) return offset + static_cast<double>(k) * rate / fps;
  // The shift within one cycle: whole cycles dropped exactly, so that
  // frame count is frame 0 to the last bit (the product in 128 bits, as
  // periods and k may each be large).
  const int64_t turned = static_cast<int64_t>(
      static_cast<unsigned __int128>(periods) * static_cast<uint64_t>(k) % static_cast<uint64_t>(count));
  const double shift = static_cast<double>(kColourCycle) * static_cast<double>(turned) / static_cast<double>(count);
  return rate < 0 ? offset - shift : offset + shift;
}

std::optional<CycleLoop> CycleLoopOf(double seconds, double rate, double fps) {
  if (!UsableCycleRate(rate) || !UsableVideoSeconds(seconds) || !UsableVideoFps(fps)) return std::nullopt;
  const double period = kColourCycle / std::fabs(rate);
  // At most 1e6 seconds x 120000 entries a second / 120: well inside int64.
  const double periods = std::max(1.0, std::floor(seconds / period + 0.5));
  const std::optional<int64_t> count = VideoFrameCount(periods * period, fps);
  if (!count) return std::nullopt;
  return CycleLoop{static_cast<int64_t>(periods), *count};
}

CyclingPicture::CyclingPicture(const PictureText& look, const Palette& palette, const RenderMachine& machine,
                               const std::atomic<bool>* cancel)
    : look_(look), palette_(palette), threads_(RenderThreadCount(machine.threads)),
      n_(look.smoothing > 0 ? look.smoothing : 1), grid_(RenderedGrid(look)) {
  const size_t gridWidth = static_cast<size_t>(std::max(grid_.width, 0));
  const size_t samples = gridWidth * static_cast<size_t>(std::max(grid_.height, 0));
  const bool bySample = PositionsBySample(look.colouring.mode);
  counts_.resize(samples);
  if (bySample) positions_.resize(samples);
  // The rows every picture of look renders, kept as they come; the colours
  // made of them here are not used.
  ComputeColouredRows(
      look, palette, machine, [](int32_t, const uint8_t*) { return true; },
      [&](int32_t row, const uint8_t* counts, const double* positions) {
        const size_t at = static_cast<size_t>(row) * gridWidth;
        memcpy(counts_.data() + at, counts, gridWidth);
        if (bySample) memcpy(positions_.data() + at, positions, gridWidth * sizeof(double));
        return cancel == nullptr || !*cancel;
      });
  if (look.smoothing > 0 && !bySample) uniform_ = UniformCounts(counts_, look.frame.width, look.frame.height, n_);
  countPositions_ = CountPositionsOf(look.colouring.mode, grid_.width, grid_.height, [&](CountHistogram& histogram) {
    for (int32_t row = 0; row < grid_.height; ++row) {
      if (histogram.SamplesRow(row)) histogram.AddRow(counts_.data() + static_cast<size_t>(row) * gridWidth);
    }
  });
}

PictureText CyclingPicture::LookAt(double offset) const {
  PictureText text = look_;
  text.colouring.offset = offset;
  return text;
}

void CyclingPicture::RgbAt(double offset, uint8_t* rgb) const {
  const PictureText text = LookAt(offset);
  InBands(height(), threads_, [&](int32_t first, int32_t end) { RecolourRows(text.colouring, first, end, rgb); });
}

void CyclingPicture::RecolourRows(const Colouring& colouring, int32_t first, int32_t end, uint8_t* rgb) const {
  const int32_t width = this->width();
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const size_t gridWidth = static_cast<size_t>(grid_.width);
  const bool bySample = !positions_.empty();
  const CycleColours cycle = ColoursOf(palette_);
  const CountColours colours = CountColoursOf(palette_, colouring, countPositions_);
  if (look_.smoothing <= 0) {
    if (bySample) {
      for (int32_t y = first; y < end; ++y)
        RgbOfPositions(cycle, colouring, positions_.data() + y * gridWidth, width, rgb + y * rowBytes);
      return;
    }
    // The one table lookup a pixel: a count's colour at this offset.
    const RgbOfByte table = StoredColourOfCount(colours, palette_);
    const uint8_t* counts = counts_.data() + static_cast<size_t>(first) * gridWidth;
    uint8_t* out = rgb + static_cast<size_t>(first) * rowBytes;
    const size_t pixels = static_cast<size_t>(end - first) * gridWidth;
    if (pixels == 0) return;
    // Four bytes a pixel, the fourth overwritten by the next; the last
    // pixel by its three.
    for (size_t i = 0; i + 1 < pixels; ++i) memcpy(out + 3 * i, table[counts[i]].data(), 4);
    memcpy(out + 3 * (pixels - 1), table[counts[pixels - 1]].data(), 3);
    return;
  }
  if (!bySample) return AverageRows(colours, first, end, rgb);
  // Smoothed, each sample by its own position: the samples of each output
  // row averaged as a picture averages them.
  SampleAverager averager(width, n_, colours.colour);
  std::vector<uint8_t> sampleColours(gridWidth * 3);
  for (int32_t y = first; y < end; ++y) {
    for (int32_t i = 0; i < n_; ++i) {
      const size_t at = (static_cast<size_t>(y) * n_ + i) * gridWidth;
      RgbOfPositions(cycle, colouring, positions_.data() + at, grid_.width, sampleColours.data());
      averager.AddRgbRow(sampleColours.data());
    }
    averager.TakeRow(rgb + y * rowBytes);
  }
}

void CyclingPicture::AverageRows(const CountColours& colours, int32_t first, int32_t end, uint8_t* rgb) const {
  // A pixel's mean is its own sums, added sample row by sample row, left to
  // right, whatever its neighbours: so an averager one pixel wide makes the
  // very bytes the whole row's does. A pixel of one count has the mean of a
  // block of that count, found once a frame; only pixels of mixed counts
  // are averaged one by one.
  SampleAverager averager(1, n_, colours.colour);
  std::array<std::array<uint8_t, 3>, kStepCap + 1> ofUniform;
  std::vector<uint8_t> block(static_cast<size_t>(n_));
  for (int n = 0; n <= kStepCap; ++n) {
    std::fill(block.begin(), block.end(), static_cast<uint8_t>(n));
    for (int32_t i = 0; i < n_; ++i) averager.AddRow(block.data());
    averager.TakeRow(ofUniform[n].data());
  }
  const int32_t width = this->width();
  const size_t gridWidth = static_cast<size_t>(grid_.width);
  for (int32_t y = first; y < end; ++y) {
    const uint8_t* uniform = uniform_.data() + static_cast<size_t>(y) * width;
    uint8_t* out = rgb + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x) {
      if (uniform[x] != kMixedSamples) {
        memcpy(out + 3 * x, ofUniform[uniform[x]].data(), 3);
        continue;
      }
      const uint8_t* samples = counts_.data() + static_cast<size_t>(y) * n_ * gridWidth + static_cast<size_t>(x) * n_;
      for (int32_t i = 0; i < n_; ++i) averager.AddRow(samples + i * gridWidth);
      averager.TakeRow(out + 3 * x);
    }
  }
}
