// The escape iteration of one pixel and the view that places pixels in the
// plane: the arithmetic every picture is made of.
#pragma once

#include <cstdint>

#include "engine/coefficients.h"
#include "engine/engine_state.h"

constexpr double kEscapeLimit = 1000000.0;  ///< on x*x + y*y
constexpr int kStepCap = 128;               ///< most map steps per pixel

/// Steps of the map from (x, y) before x*x + y*y reaches the escape limit,
/// at most kStepCap. The test comes before every step, the first included; a
/// sum of exactly the limit stops, a NaN sum never does.
inline int EscapeCount(const CoefficientSet& set, double x, double y) {
  int count = 0;
  while (!(x * x + y * y >= kEscapeLimit)) {
    StepPoint(set, x, y);
    if (++count >= kStepCap) break;
  }
  return count;
}

/// Where pixels start: pixel (c, r) starts at (c / xscale + left,
/// top - r / yscale), its top-left corner. A division by the scale, not a
/// multiplication by the pixel size: the two round differently.
struct View {
  double left, top, xscale, yscale;

  static View Of(const EngineSettings& s) {
    return View{s.left, s.top, s.width / (s.right - s.left), s.height / (s.top - s.bottom)};
  }
  double X(int32_t column) const { return column / xscale + left; }
  double Y(int32_t row) const { return top - row / yscale; }
};

/// Escape counts (0 to 128) of the width pixels of row r.
inline void ComputeRowScalar(const CoefficientSet& set, const View& view, int32_t row,
                             int32_t width, uint8_t* counts) {
  const double y = view.Y(row);
  for (int32_t c = 0; c < width; ++c) counts[c] = static_cast<uint8_t>(EscapeCount(set, view.X(c), y));
}
