// Whether a morph stays interesting: the share of each frame that escapes
// slowly (engine/map/framing's slow region, in the same coarse preview), told
// per second of video so that a stretch gone flat can be warned of; and a
// morph's view moved smoothly to keep that region in sight.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/picture_rows.h"
#include "engine/map/quadratic_map.h"
#include "engine/video/frame_source.h"
#include "engine/video/morph_path.h"

/// The share, 0 to 1, of the pixels of a preview of frame (PreviewOf) whose
/// count is kSlowCount or more.
double SlowShare(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine);

/// The slow share of the frame that starts second s of a video, for each s
/// from 0 while frame round(s x fps) is one of its count.
struct SlowSample {
  int64_t second = 0;
  double share = 0;
};
std::vector<SlowSample> SlowSharePerSecond(const FrameSource& source, int64_t count, double fps,
                                           const RenderMachine& machine);

/// The runs of samples with no slow pixel: the first and last second of each.
std::vector<std::pair<int64_t, int64_t>> FlatStretches(const std::vector<SlowSample>& samples);

/// Seconds between the views a framed morph is steered through.
inline constexpr double kFramingStepSeconds = 1;

/// The path of path's views moved onto the slow region: a keyframe every
/// kFramingStepSeconds (and at the end of an open path) whose view is the
/// framed view (FramedView) of path's frame there at width x height, fitted
/// to the first view's aspect, the views between following the spline
/// through them as a morph's do. Only its views are meant: its maps are
/// those of path at the keyframes.
MorphPath FramedViewPath(const MorphPath& path, int32_t width, int32_t height, const RenderMachine& machine);

/// MorphFrameSource with each frame's map from maps and its view from views
/// (of the same length and loop).
FrameSource SteeredFrameSource(const MorphPath& maps, const MorphPath& views, int32_t width, int32_t height,
                               int64_t count, bool ease);
