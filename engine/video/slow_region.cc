/*
 * Measures how much of a frame escapes slowly by counting pixels in a rendered preview, and moves
 * a morph's view after that region. Shares sampled from a frame source once a second are folded
 * into runs of flat seconds. Separately, framed views sampled along a path become the keyframes of
 * a second path, and the steered source reads both paths at the same moment.
 */
#include "engine/video/slow_region.h"

#include <cmath>

#include "engine/map/framing.h"

double SlowShare(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine) {
  const PictureFrame preview = PreviewOf(frame);
  std::vector<uint8_t> counts;
  RenderToMemory(set, preview, machine, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts);
  if (counts.empty()) return 0;
  size_t slow = 0;
  for (const uint8_t count : counts) slow += count >= kSlowCount ? 1 : 0;
  return static_cast<double>(slow) / static_cast<double>(counts.size());
}

std::vector<SlowSample> SlowSharePerSecond(const FrameSource& source, int64_t count, double fps,
                                           const RenderMachine& machine) {
  std::vector<SlowSample> samples;
  for (int64_t second = 0;; ++second) {
    // Worked out anew from the second, so a fractional rate does not drift: at 29.97 fps, second
    // 10 is frame 300. fps must be above zero, as only k reaching count ends the loop.
    const int64_t k = std::llround(static_cast<double>(second) * fps);
    if (k >= count) break;
    const VideoFrame frame = source(k);
    samples.push_back(SlowSample{second, SlowShare(frame.set, frame.frame, machine)});
  }
  return samples;
}

std::vector<std::pair<int64_t, int64_t>> FlatStretches(const std::vector<SlowSample>& samples) {
  std::vector<std::pair<int64_t, int64_t>> stretches;
  for (const SlowSample& sample : samples) {
    if (sample.share > 0) continue;
    // Needs samples in ascending order; flat seconds 0, 2 and 3 give {0, 0} and {2, 3}.
    if (!stretches.empty() && stretches.back().second + 1 == sample.second) {
      stretches.back().second = sample.second;
    } else {
      stretches.emplace_back(sample.second, sample.second);
    }
  }
  return stretches;
}

// The view is steered through framed views sampled at a fixed step, not
// framed anew at every frame: a frame's slow region flickers from frame to
// frame, and a view that jumped with it would shake. The spline through the
// samples moves it as a morph's views move, without a corner at any sample.
MorphPath FramedViewPath(const MorphPath& path, int32_t width, int32_t height, const RenderMachine& machine) {
  std::vector<double> times;
  for (int64_t j = 0; static_cast<double>(j) * kFramingStepSeconds < path.Seconds(); ++j)
    times.push_back(static_cast<double>(j) * kFramingStepSeconds);
  // The strict bound above leaves the end out, so an open path of 2.5 s gets 0, 1, 2 and then 2.5.
  // A loop goes without it unless it would have a single keyframe.
  if (!path.Loop() || times.size() < 2) times.push_back(path.Seconds());
  std::vector<Keyframe> keyframes;
  for (const double t : times) {
    const MorphFrame at = path.At(t);
    const PictureFrame frame{at.view.left, at.view.right, at.view.top, at.view.bottom, width, height};
    const PictureFrame framed = FramedView(at.set, frame, machine);
    const ViewBounds view{framed.left, framed.right, framed.top, framed.bottom};
    keyframes.push_back(Keyframe{t, at.set, keyframes.empty() ? view : FitToAspect(view, keyframes[0].view).view});
  }
  const bool loop = path.Loop() && keyframes.size() > 2;
  return MorphPath(std::move(keyframes), loop, loop ? path.Seconds() : 0);
}

FrameSource SteeredFrameSource(const MorphPath& maps, const MorphPath& views, int32_t width, int32_t height,
                               int64_t count, bool ease) {
  // Captured by value, so the source does not refer to the caller's paths after this returns.
  return [=](int64_t k) {
    const double t = MorphFrameSeconds(maps, k, count, ease);
    const ViewBounds v = views.At(t).view;
    return VideoFrame{maps.At(t).set, PictureFrame{v.left, v.right, v.top, v.bottom, width, height}, std::nullopt};
  };
}
