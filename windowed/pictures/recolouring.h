// Colouring a view again from what the viewer keeps of it: its escape counts
// and each pixel's squared distance at its count. Nothing is rendered again,
// and each pixel gets the colour the engine gives it in a picture of the same
// view: CountColoursOf and LookUpCounts for the modes whose colour depends on
// the count alone, the mode's samplePosition and RgbOfPositions for those
// that find each sample's own position (smooth).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/colour/colouring.h"
#include "engine/map/palette_entries.h"

/// A pixel as 0xffRRGGBB, the way a 32-bit RGB image holds it.
using Rgb32 = uint32_t;

/// The pixel of colour.
constexpr Rgb32 Rgb32Of(const Rgb& colour) {
  return 0xff000000u | uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
}

/// What the viewer keeps of a view: width x height escape counts (0 to
/// kStepCap) and as many squared distances at them, top row first. Not
/// owned.
struct KeptView {
  int32_t width = 0, height = 0;
  const uint8_t* counts = nullptr;
  const double* distances = nullptr;
};

/// The count positions of mode (CountPositionsOf) over the kept view as the
/// rendered grid: a histogram takes its samples (every step-th pixel of
/// every step-th row) from the kept counts.
CountPositions KeptCountPositions(ColourMode mode, const KeptView& view);

/// Colours one kept view again and again (as its offset cycles): what does
/// not change from one colouring to the next, a mode's count positions and
/// each pixel's position by sample, is found once, when first needed.
class Recolouring {
 public:
  /// view's arrays outlive this.
  explicit Recolouring(const KeptView& view) : view_(view) {}

  /// Writes the view coloured by colouring with palette's cycle colours into
  /// out: height rows of width pixels, each row stride pixels after the one
  /// before.
  void Colour(const Palette& palette, const Colouring& colouring, Rgb32* out, ptrdiff_t stride);

 private:
  KeptView view_;
  std::map<ColourMode, CountPositions> counted_;  ///< of each mode by count used so far
  std::optional<ColourMode> sampled_;             ///< the mode positions_ are of
  std::vector<double> positions_;                 ///< each pixel's, by sample
};
