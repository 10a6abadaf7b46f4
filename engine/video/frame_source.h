// What each frame of a video shows, whatever kind of video it is: a zoom
// into one map, or a morph through keyframes. Every video is rendered and
// encoded through one writer from a frame source, and --still renders one
// frame of the same source, so a still is the frame the video holds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/map/escape.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"
#include "engine/video/morph_path.h"
#include "engine/video/zoom_path.h"

/// One frame: its map, its view and size, and its own colouring when it
/// has one (a video whose palette moves); none: the video's.
struct VideoFrame {
  CoefficientSet set;
  PictureFrame frame;
  std::optional<Colouring> colouring;
};

/// Frame k of a video, counted from 0.
using FrameSource = std::function<VideoFrame(int64_t k)>;

/// The frames of a zoom of set from start to end (ZoomPath) in count
/// frames, frame k at FramePlace(k, count, ease).
FrameSource ZoomFrameSource(const CoefficientSet& set, const ViewBounds& start, const ViewBounds& end, int32_t width,
                            int32_t height, int64_t count, bool ease);

/// The time along path of frame k of count: FramePlace(k, count, ease)
/// times its length, or on a loop k / count of it, so that the frame after
/// the last (k = count) is the first.
double MorphFrameSeconds(const MorphPath& path, int64_t k, int64_t count, bool ease);

/// The frames of a morph along path in count frames, each at
/// MorphFrameSeconds.
FrameSource MorphFrameSource(const MorphPath& path, int32_t width, int32_t height, int64_t count, bool ease);
