#include "windowed/pictures/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

/// The frame whose corners are the points of frame's pixel positions
/// (left, top) and (right, bottom); its size stays frame's.
PictureFrame FrameBetween(const PictureFrame& frame, double left, double top, double right, double bottom) {
  const PlanePoint topLeft = PointAt(frame, left, top);
  const PlanePoint bottomRight = PointAt(frame, right, bottom);
  PictureFrame between = frame;
  between.left = topLeft.x;
  between.top = topLeft.y;
  between.right = bottomRight.x;
  between.bottom = bottomRight.y;
  return between;
}

}  // namespace

PictureFrame ZoomedToRectangle(const PictureFrame& frame, const PixelRect& rect) {
  // Widening compares w x H with h x W, whole pixel counts in the usual
  // case, so a rectangle already of the frame's aspect is taken exactly as
  // dragged and its corners map to the renderer's pixel corners.
  double w = std::fabs(rect.x1 - rect.x0);
  double h = std::fabs(rect.y1 - rect.y0);
  const double width = frame.width, height = frame.height;
  if (w * height < h * width) {
    w = h * width / height;
  } else if (w * height > h * width) {
    h = w * height / width;
  }
  const double left = std::min(rect.x0, rect.x1) - (w - std::fabs(rect.x1 - rect.x0)) / 2;
  const double top = std::min(rect.y0, rect.y1) - (h - std::fabs(rect.y1 - rect.y0)) / 2;
  return FrameBetween(frame, left, top, left + w, top + h);
}

PictureFrame ZoomedAbout(const PictureFrame& frame, double column, double row, double factor) {
  const PlanePoint fixed = PointAt(frame, column, row);
  const View view = View::Of(frame);
  const double xscale = view.xscale * factor, yscale = view.yscale * factor;
  PictureFrame zoomed = frame;
  zoomed.left = fixed.x - column / xscale;
  zoomed.right = zoomed.left + frame.width / xscale;
  zoomed.top = fixed.y + row / yscale;
  zoomed.bottom = zoomed.top - frame.height / yscale;
  return zoomed;
}

PictureFrame Panned(const PictureFrame& frame, double columns, double rows) {
  return FrameBetween(frame, columns, rows, columns + frame.width, rows + frame.height);
}

PictureFrame Coarsened(const PictureFrame& frame, int32_t step) {
  if (step <= 1) return frame;
  PictureFrame coarse = frame;
  coarse.width = frame.width / step + (frame.width % step != 0 ? 1 : 0);
  coarse.height = frame.height / step + (frame.height % step != 0 ? 1 : 0);
  const PlanePoint far =
      PointAt(frame, static_cast<double>(coarse.width) * step, static_cast<double>(coarse.height) * step);
  coarse.right = far.x;
  coarse.bottom = far.y;
  return coarse;
}

bool UsableFrame(const PictureFrame& frame) {
  if (frame.width < 1 || frame.height < 1) return false;
  for (double bound : {frame.left, frame.right, frame.top, frame.bottom}) {
    if (!std::isfinite(bound)) return false;
  }
  if (!(frame.left < frame.right && frame.bottom < frame.top)) return false;
  // Where neighbouring corners coincide the picture would repeat pixels
  // (or the scale would overflow): the view is past what doubles hold.
  const View view = View::Of(frame);
  if (!std::isfinite(view.xscale) || !std::isfinite(view.yscale)) return false;
  const int32_t lastColumn = frame.width - 1, lastRow = frame.height - 1;
  return view.X(lastColumn) < view.X(frame.width) && view.Y(lastRow) > view.Y(frame.height) &&
         view.X(0) < view.X(1) && view.Y(0) > view.Y(1);
}

bool SameBounds(const PictureFrame& a, const PictureFrame& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
         a.width == b.width && a.height == b.height;
}

std::optional<Pixel> PixelUnder(const PictureFrame& frame, double x, double y) {
  // The point a pixel's count is computed at: its top-left corner.
  const double column = std::floor(x), row = std::floor(y);
  if (!(column >= 0 && row >= 0 && column < frame.width && row < frame.height)) return std::nullopt;
  return Pixel{static_cast<int32_t>(column), static_cast<int32_t>(row)};
}
