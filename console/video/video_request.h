// What --video and the options beside it ask for: a zoom from the view of
// the --from picture to another, as a video file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/settings.h"
#include "engine/video/frame_source.h"
#include "engine/video/keyframes.h"
#include "engine/video/morph_path.h"
#include "engine/video/video_kind.h"
#include "engine/video/zoom_path.h"

/// Where --morph-to ends: a map, and a view unless it keeps the start's.
struct MorphTarget {
  CoefficientSet set;
  std::optional<ViewBounds> view;
};

/// The video options as read, before they are checked together.
struct VideoRequest {
  std::string path;             ///< --video's file; empty: no video
  std::vector<double> zoomTo;   ///< --zoom-to: l,r,t,b or x,y,width
  double seconds = kDefaultVideoSeconds, fps = kDefaultVideoFps;
  bool ease = false;
  VideoQuality quality = VideoQuality::kWeb;          ///< --quality
  std::optional<std::pair<int64_t, int64_t>> frames;  ///< --frames A:B, counted from 0
  bool othersGiven = false;     ///< any video option other than --video
  bool secondsGiven = false;    ///< --seconds itself, not its default
  std::string morphTo;          ///< --morph-to FILE|CODE, as given
  std::string keyframesPath;    ///< --keyframes FILE
  bool loop = false;            ///< --loop
  std::optional<int64_t> still;  ///< --still K: that frame alone, as a PNG
  /// What --morph-to and --keyframes name, read by the caller before the
  /// plan: the target, and the keyframes.
  std::optional<MorphTarget> target;
  std::vector<Keyframe> keyframes;

  /// A morph (--morph-to or --keyframes), not a zoom.
  bool Morph() const { return !morphTo.empty() || !keyframesPath.empty(); }
};

/// The start and end views and the frames to make, from settings (the
/// --from picture's view and size, changed by the options) and request.
struct VideoPlan {
  ViewBounds start, end;
  bool startWidened = false;  ///< the picture's view was widened to the video's size
  bool widened = false;       ///< the --zoom-to view was widened to the start's aspect
  /// A morph's path, its views fitted to the video's aspect; none: a zoom
  /// from start to end.
  std::optional<MorphPath> morph;
  /// With --frame auto: the morph's views steered onto the slow region
  /// (FramedViewPath), in place of its own.
  std::optional<MorphPath> steered;
  /// The keyframes (counted from 1) whose views were widened to that aspect.
  std::vector<size_t> widenedKeyframes;
  int64_t count = 0, first = 0, last = 0;
  /// The file to write: --video's, or with --shard the shard's part of it
  /// (ShardPartName), frames first to last its contiguous share.
  std::string path;
  /// With --shard: the shard's share has no frame (fewer frames than
  /// shards), and it writes nothing.
  bool noFrames = false;
};

/// The frames of the plan's video: the zoom of s's map, or the morph.
FrameSource PlanFrameSource(const VideoPlan& plan, const EngineSettings& s, bool ease);

/// The file --still writes frame k to: the video's path without its
/// extension, then "-frame-K.png": "zoom.mp4" and 12 give "zoom-frame-12.png".
std::string StillName(const std::string& videoPath, int64_t k);

/// The name of shard's part of the video at path, the shard's index
/// zero-padded to the digits of the last one so that a glob sorts the parts
/// in order: "zoom.mp4" as shard 2 of 4 is "zoom.part-2-of-4.mp4", as 2 of
/// 16 "zoom.part-02-of-16.mp4".
std::string ShardPartName(const std::string& path, const Shard& shard);

/// The plan, or what is wrong with the request: one line naming the option
/// ("--fps \"0\": needs a decimal number from 0.01 to 1000"). Meant for a
/// request whose values each read. picture: none without --from; else the
/// view the zoom starts from at the size it has there: the --from picture's
/// view at its own size, which the video (s's size) widens about its centre
/// as drovik's viewer does (Resized), or /B's view at the video's size,
/// taken as it is. With the settings' shard, the plan is that shard's part.
std::pair<std::optional<VideoPlan>, std::string> PlanVideo(const EngineSettings& s,
                                                           const VideoRequest& request,
                                                           const std::optional<PictureFrame>& picture);
