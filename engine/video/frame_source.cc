/*
 * Turns a zoom or a morph into a function from frame number to picture: each call places the frame
 * on its path, evaluates the path there and packs the resulting view with the pixel size.
 */
#include "engine/video/frame_source.h"

namespace {

PictureFrame FrameOf(const ViewBounds& v, int32_t width, int32_t height) {
  return PictureFrame{v.left, v.right, v.top, v.bottom, width, height};
}

}  // namespace

FrameSource ZoomFrameSource(const CoefficientSet& set, const ViewBounds& start, const ViewBounds& end, int32_t width,
                            int32_t height, int64_t count, bool ease) {
  // Captured by copy, with the path built once here, so the source may outlive its arguments.
  return [=, path = ZoomPath(start, end)](int64_t k) {
    return VideoFrame{set, FrameOf(path.At(FramePlace(k, count, ease)), width, height), std::nullopt};
  };
}

double MorphFrameSeconds(const MorphPath& path, int64_t k, int64_t count, bool ease) {
  // Divides by count, not count - 1: of 30 frames the last is at 29/30 of the loop, one step short
  // of the first.
  if (path.Loop()) return static_cast<double>(k) / static_cast<double>(count) * path.Seconds();
  return FramePlace(k, count, ease) * path.Seconds();
}

FrameSource MorphFrameSource(const MorphPath& path, int32_t width, int32_t height, int64_t count, bool ease) {
  return [=](int64_t k) {
    const MorphFrame at = path.At(MorphFrameSeconds(path, k, count, ease));
    return VideoFrame{at.set, FrameOf(at.view, width, height), std::nullopt};
  };
}
