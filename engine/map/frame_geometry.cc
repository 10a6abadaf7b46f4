/*
 * Maps pixel positions to plane points and refits a frame to another size, both through the scales
 * of View::Of.
 */
#include "engine/map/frame_geometry.h"

#include <algorithm>

PlanePoint PointAt(const PictureFrame& frame, double column, double row) {
  // The same operations as View::X and View::Y, on a column that may lie
  // between pixels.
  const View view = View::Of(frame);
  return PlanePoint{column / view.xscale + view.left, view.top - row / view.yscale};
}

PictureFrame Resized(const PictureFrame& frame, int32_t width, int32_t height) {
  // Cross-multiplying in 64 bits compares the aspects exactly, with no rounding or int32_t
  // overflow.
  if (static_cast<int64_t>(width) * frame.height == static_cast<int64_t>(height) * frame.width) {
    PictureFrame same = frame;
    same.width = width;
    same.height = height;
    return same;
  }
  const PlanePoint centre = PointAt(frame, frame.width / 2.0, frame.height / 2.0);
  const View view = View::Of(frame);
  // The smaller ratio keeps both sides in view: 640 x 480 to 1280 x 720 gives min(2, 1.5) = 1.5.
  const double fit =
      std::min(static_cast<double>(width) / frame.width, static_cast<double>(height) / frame.height);
  const double xscale = view.xscale * fit, yscale = view.yscale * fit;
  PictureFrame resized{};
  resized.width = width;
  resized.height = height;
  // Half the new size over the new scale, so the side with pixels to spare shows more plane.
  resized.left = centre.x - width / 2.0 / xscale;
  resized.right = centre.x + width / 2.0 / xscale;
  resized.top = centre.y + height / 2.0 / yscale;
  resized.bottom = centre.y - height / 2.0 / yscale;
  return resized;
}
