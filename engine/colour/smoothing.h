// Smooth edges: each output pixel the mean colour of its samples, averaged
// in linear light as the eye adds light, not in the sRGB numbers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/colour/colouring.h"
#include "engine/map/palette_entries.h"

/// The linear light of an 8-bit sRGB value, 0 to 1.
double LinearOfSrgb(uint8_t value);

/// The 8-bit sRGB value nearest to linear light 0 to 1 (rounded half up).
uint8_t SrgbOfLinear(double linear);

/// SrgbOfLinear by table: the same value for every light, without a pow.
uint8_t FastSrgbOfLinear(double linear);

/// Halves an RGB picture (3 bytes a pixel, rows stride bytes apart) of
/// width x height into ceil(width / 2) x ceil(height / 2) pixels at out
/// (rows 3 x that width apart): each the mean in linear light of the 2 x 2
/// pixels it covers, or at an odd edge of the ones there are, added left to
/// right and top to bottom and encoded as SampleAverager encodes its means.
/// A poster's lower levels are made so from the level above.
void HalveInLinearLight(const uint8_t* rgb, int32_t width, int32_t height, size_t stride, uint8_t* out);
/// The linear light of each 8-bit sRGB value, as HalveInLinearLight adds it.
using LightTable = std::array<double, 256>;
LightTable LinearLightTable();
/// HalveInLinearLight with the table made once by the caller (a poster
/// halves many small pieces).
void HalveInLinearLight(const uint8_t* rgb, int32_t width, int32_t height, size_t stride, uint8_t* out,
                        const LightTable& light);

/// Each palette index's colour, the light of its red, green and blue, and
/// what a 2 x 2 block of it halves to: for halving a picture of indices.
struct IndexLight {
  std::array<std::array<uint8_t, 3>, kPaletteEntries> rgb;
  std::array<std::array<double, 3>, kPaletteEntries> light;
  std::array<std::array<uint8_t, 3>, kPaletteEntries> even;
};
IndexLight IndexLightOf(const Palette& palette, const LightTable& light);
/// HalveInLinearLight of the palette's colours of width x height indices
/// (rows stride bytes apart), the very same RGB pixels, from the indices.
void HalveIndicesInLinearLight(const uint8_t* indices, int32_t width, int32_t height, size_t stride,
                               uint8_t* out, const IndexLight& table, const LightTable& light);

/// Averages rows of samples, samples x samples per output pixel, into RGB
/// rows. Add the samples rows of one output row, then take it.
class SampleAverager {
 public:
  /// width output pixels a row; each sample's colour is palette[count mod
  /// 120].
  SampleAverager(int32_t width, int32_t samples, const Palette& palette);
  /// width output pixels a row; each sample's colour is colourOfCount[count].
  SampleAverager(int32_t width, int32_t samples, const std::array<Rgb, kStepCap + 1>& colourOfCount);

  /// Adds one row of width x samples escape counts, the next from the top.
  void AddRow(const uint8_t* counts);
  /// Adds one row of width x samples colours given directly, 3 bytes each:
  /// red, green, blue (for colourings where each sample has its own).
  void AddRgbRow(const uint8_t* rgb);
  /// The output row of the rows added since the last take: 3 x width bytes,
  /// red, green, blue. Starts the next row.
  void TakeRow(uint8_t* rgb);

 private:
  int32_t width_;
  int32_t samples_;
  /// Linear light of each escape count's colour: red, green, blue.
  std::array<std::array<double, 3>, kStepCap + 1> light_;
  /// Linear light of each 8-bit value, for colours given directly.
  std::array<double, 256> lightOfValue_;
  std::vector<double> sums_;  ///< 3 x width running sums
};
