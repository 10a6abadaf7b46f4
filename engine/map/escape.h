// The escape iteration of one pixel and the view that places pixels in the
// plane: the arithmetic every picture is made of.
#pragma once

#include <cstdint>

#include "engine/map/escape_rules.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// A pixel's escape count and the x*x + y*y of its point at that count.
struct Escape {
  int count = 0;
  double squaredDistance = 0;
};

/// The escape iteration with each step shown: from (x, y), while escaped
/// does not hold for x*x + y*y and fewer than cap steps are taken, one step
/// of the map, then visit(x, y) with the point it reached. The test comes
/// before every step, the first included. Returns the steps taken and the
/// x*x + y*y of the point after them. Pixels (EscapeOf), orbits shown point
/// by point and the exponent of the search's orbit all step here, so each
/// sees the very doubles a picture is made of.
template <typename Escaped, typename Visit>
inline Escape StepUntilEscaped(const CoefficientSet& set, double x, double y, int cap, Escaped escaped,
                               Visit&& visit) {
  int count = 0;
  double squaredDistance = x * x + y * y;
  while (!escaped(squaredDistance)) {
    StepPoint(set, x, y);
    visit(x, y);
    squaredDistance = x * x + y * y;
    if (++count >= cap) break;
  }
  return {count, squaredDistance};
}

/// Steps of the map from (x, y) before x*x + y*y reaches the escape limit,
/// at most kStepCap. The test comes before every step, the first included; a
/// sum of exactly the limit stops, a NaN sum never does. With KeepsDistance,
/// also the x*x + y*y of the point after count steps: for an escaped pixel the
/// very value its escape test compared, for one stopped by the cap that of its
/// point after the last step, which no test compares (smooth colouring gives
/// the inside a position of its own).
template <bool KeepsDistance>
inline Escape EscapeOf(const CoefficientSet& set, double x, double y) {
  const Escape escape = StepUntilEscaped(
      set, x, y, kStepCap, [](double squaredDistance) { return PixelEscaped(squaredDistance); },
      [](double, double) {});
  if constexpr (KeepsDistance) return escape;
  return {escape.count, 0};
}

/// The escape count alone: EscapeOf without the distance.
inline int EscapeCount(const CoefficientSet& set, double x, double y) {
  return EscapeOf<false>(set, x, y).count;
}

/// The part of the plane a picture shows and its size in pixels.
struct PictureFrame {
  double left = -5, right = 5, top = 5, bottom = -5;
  int32_t width = 640, height = 480;

  static PictureFrame Of(const EngineSettings& s) {
    return PictureFrame{s.left, s.right, s.top, s.bottom, s.width, s.height};
  }
};

/// Where pixels start: pixel (c, r) starts at (c / xscale + left,
/// top - r / yscale), its top-left corner; row 0 is the top row. A division
/// by the scale, not a multiplication by the pixel size: the two round
/// differently.
struct View {
  double left, top, xscale, yscale;

  static View Of(const PictureFrame& f) {
    return View{f.left, f.top, f.width / (f.right - f.left), f.height / (f.top - f.bottom)};
  }
  static View Of(const EngineSettings& s) { return Of(PictureFrame::Of(s)); }
  double X(int32_t column) const { return column / xscale + left; }
  double Y(int32_t row) const { return top - row / yscale; }
};
