#include "engine/map/framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Bounds are rounded to this share of the frame's smaller side (taken down
/// to a power of ten).
constexpr int kRoundingDigits = 3;

bool Previewable(const PictureFrame& view) {
  return std::isfinite(view.left) && std::isfinite(view.right) && std::isfinite(view.top) &&
         std::isfinite(view.bottom) && view.left != view.right && view.top != view.bottom && view.width > 0 &&
         view.height > 0;
}

/// value rounded to a whole number of steps of 10^-decimals, down or up: a
/// whole number divided by a power of ten, so it is the double nearest a
/// short decimal (when decimals <= 22, where 10^decimals is exact).
double RoundedTo(double value, int decimals, bool up) {
  const double scale = std::pow(10.0, decimals);
  const double steps = up ? std::ceil(value * scale) : std::floor(value * scale);
  return decimals >= 0 ? steps / scale : steps * std::pow(10.0, -decimals);
}

}  // namespace

PictureFrame PreviewOf(const PictureFrame& view) {
  PictureFrame preview = view;
  const double longSide = std::max(view.width, view.height);
  const auto side = [&](int32_t pixels) {
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(kPreviewLongSide * (pixels / longSide))));
  };
  preview.width = side(view.width);
  preview.height = side(view.height);
  return preview;
}

// The slow region is the box around the preview pixels whose count is at
// least kSlowCount, each pixel taken as the cell from its corner to the next
// pixel's. A fixed count, not a share of the picture, because a set the
// search keeps has an origin orbit of over a hundred steps: its slow pixels
// are there to be found, and a map with none is better shown whole than
// zoomed onto its least fast noise. The box grows by the margin, then along
// one axis until its width to height is the picture's width to height, about
// its centre, and its bounds are rounded outward. The view's orientation
// (left above right or top below bottom) is kept.
PictureFrame FramedView(const CoefficientSet& set, const PictureFrame& view, const RenderMachine& machine) {
  if (!Previewable(view)) return view;
  const PictureFrame preview = PreviewOf(view);
  std::vector<uint8_t> counts;
  RenderToMemory(set, preview, machine, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts);
  int32_t firstColumn = preview.width, lastColumn = -1, firstRow = preview.height, lastRow = -1;
  for (int32_t r = 0; r < preview.height; ++r) {
    for (int32_t c = 0; c < preview.width; ++c) {
      if (counts[static_cast<size_t>(r) * preview.width + c] < kSlowCount) continue;
      firstColumn = std::min(firstColumn, c);
      lastColumn = std::max(lastColumn, c);
      firstRow = std::min(firstRow, r);
      lastRow = std::max(lastRow, r);
    }
  }
  if (lastColumn < 0) return view;
  const View place = View::Of(preview);
  // Extents along each axis, from the cells' outer edges; the signs say
  // which way the view's axes run.
  const double x0 = place.X(firstColumn), x1 = place.X(lastColumn + 1);
  const double y0 = place.Y(firstRow), y1 = place.Y(lastRow + 1);
  const double xSign = view.right > view.left ? 1 : -1;
  const double ySign = view.top > view.bottom ? 1 : -1;
  double halfWidth = std::fabs(x1 - x0) * (0.5 + kFrameMargin);
  double halfHeight = std::fabs(y1 - y0) * (0.5 + kFrameMargin);
  const double aspect = static_cast<double>(view.width) / view.height;
  if (halfWidth < halfHeight * aspect) {
    halfWidth = halfHeight * aspect;
  } else {
    halfHeight = halfWidth / aspect;
  }
  const double centreX = (x0 + x1) / 2, centreY = (y0 + y1) / 2;
  const int decimals =
      kRoundingDigits - static_cast<int>(std::floor(std::log10(2 * std::min(halfWidth, halfHeight))));
  PictureFrame framed = view;
  framed.left = RoundedTo(centreX - xSign * halfWidth, decimals, xSign < 0);
  framed.right = RoundedTo(centreX + xSign * halfWidth, decimals, xSign > 0);
  framed.top = RoundedTo(centreY + ySign * halfHeight, decimals, ySign > 0);
  framed.bottom = RoundedTo(centreY - ySign * halfHeight, decimals, ySign < 0);
  return framed;
}
