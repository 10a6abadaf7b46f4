/*
 * Turns a parsed video request into a VideoPlan, or into one line saying what is wrong with it,
 * and names the files made from it. PlanVideo runs the checks in order: options that clash, the
 * source picture, the size, the views, then the frame range and a shard's share. The Plan helpers
 * fill in the plan it passes them and return an empty string on success. PlanFrameSource later
 * chooses the source of frames by which optional parts of the plan are set.
 */
#include "console/video/video_request.h"

#include <algorithm>
#include <cmath>

#include "engine/files/regular_file.h"
#include "engine/files/whole_number.h"
#include "engine/map/frame_geometry.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/video/slow_region.h"

namespace {

// The spans are tested too, as two finite bounds can lie too far apart: -1e308 and 1e308 give an
// infinite width.
bool Finite(const ViewBounds& v) {
  return std::isfinite(v.left) && std::isfinite(v.right) && std::isfinite(v.top) && std::isfinite(v.bottom) &&
         std::isfinite(v.right - v.left) && std::isfinite(v.top - v.bottom);
}

// Strict, so a view without width or height fails as well; PlanZoomEnd divides by the start's
// width.
bool Upright(const ViewBounds& v) { return v.right > v.left && v.top > v.bottom; }

ViewBounds BoundsOf(const PictureFrame& frame) {
  return ViewBounds{frame.left, frame.right, frame.top, frame.bottom};
}

/// What is wrong with the video's size for its quality; empty when nothing.
std::string SizeProblem(const EngineSettings& s, VideoQuality quality) {
  const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
  // Only a quality that halves the colours needs even sides: 641x480 passes here and is refused
  // below.
  if (!VideoQualityRowOf(quality).halvesColour) {
    if (s.width >= 1 && s.height >= 1) return {};
    return "--video needs a width and height of 1 or more (/Xw,h); the picture is " + size;
  }
  if (s.width >= 2 && s.height >= 2 && s.width % 2 == 0 && s.height % 2 == 0) return {};
  return "--video needs an even width and height of 2 or more (/Xw,h), as its colours are kept at half the "
         "size (--quality web); the picture is " +
         size;
}

}  // namespace

namespace {

using PlanResult = std::pair<std::optional<VideoPlan>, std::string>;

PlanResult Refused(std::string what) { return {std::nullopt, std::move(what)}; }

/// What is wrong with the --from picture's view as a start; empty: nothing.
std::string StartProblem(const PictureFrame& picture) {
  const ViewBounds given = BoundsOf(picture);
  if (Finite(given) && Upright(given)) return {};
  return "--video: the start view " + std::to_string(given.left) + "," + std::to_string(given.right) + "," +
         std::to_string(given.top) + "," + std::to_string(given.bottom) +
         " needs finite bounds with right above left and top above bottom";
}

/// The --from picture's view at the video's size (Resized), the view a zoom
/// and a --morph-to start from; or what is wrong with it.
std::string PlanStart(const EngineSettings& s, const PictureFrame& picture, VideoPlan& plan) {
  const ViewBounds given = BoundsOf(picture);
  plan.start = BoundsOf(Resized(picture, s.width, s.height));
  plan.startWidened = plan.start != given;
  // The picture's own bounds passed StartProblem, but widening them to the video's shape can still
  // overflow.
  if (!Finite(plan.start) || !Upright(plan.start))
    return "--video: the start view widened to the video's size is beyond the numbers a picture can have";
  return {};
}

/// The zoom's end view, from --zoom-to; or what is wrong with it.
std::string PlanZoomEnd(const VideoRequest& request, VideoPlan& plan) {
  const std::vector<double>& z = request.zoomTo;
  // Three numbers go to ViewAround together with the start view; any other count is read as left,
  // right, top and bottom, so zoomTo must hold three or four.
  FittedView end;
  if (z.size() == 3) {
    end.view = ViewAround(z[0], z[1], z[2], plan.start);
  } else {
    end = FitToAspect(ViewBounds{z[0], z[1], z[2], z[3]}, plan.start);
  }
  // The logarithm of the width ratio must be finite too. From a width of 1e200 to one of 1e-200
  // the ratio underflows to 0 and its logarithm is minus infinity, though both views are finite.
  if (!Finite(end.view) || !Upright(end.view) ||
      !std::isfinite(std::log((end.view.right - end.view.left) / (plan.start.right - plan.start.left))))
    return "--zoom-to: the end view is beyond the numbers a picture can have";
  plan.end = end.view;
  plan.widened = end.widened;
  return {};
}

/// What the morph options cannot be given with.
std::string MorphConflict(const VideoRequest& request) {
  if (!request.Morph()) return request.loop ? "--loop closes a morph: it needs --morph-to or --keyframes" : "";
  if (!request.morphTo.empty() && !request.keyframesPath.empty())
    return "--morph-to and --keyframes both give the morph's path: give one of them";
  if (!request.zoomTo.empty()) return "--zoom-to ends a zoom, and a morph ends at its last keyframe: give one of them";
  if (request.loop && request.ease) return "--ease slows the ends of a path, and a --loop has none";
  if (!request.keyframesPath.empty() && request.secondsGiven && !request.loop)
    return "--seconds goes with --keyframes only with --loop: the keyframes give their times";
  return {};
}

/// The keyframes of the morph, their views fitted to the video's aspect
/// (that of start), and its path; or what is wrong with them.
std::string PlanMorph(const EngineSettings& s, const VideoRequest& request, const ViewBounds& start,
                      VideoPlan& plan) {
  // A copy, as the request is const and the views are refitted below.
  std::vector<Keyframe> keyframes = request.keyframes;
  double loopSeconds = 0;
  if (request.target) {
    // There and, on a loop, back again, in --seconds.
    const double there = request.loop ? request.seconds / 2 : request.seconds;
    // With --seconds 10 the target is reached at 10, or at 5 on a loop, which leaves 5 for the way
    // back. A target without a view of its own keeps the start's, so only the set changes.
    keyframes = {Keyframe{0, SpecificSet(s), start},
                 Keyframe{there, request.target->set, request.target->view.value_or(start)}};
    if (request.loop) loopSeconds = request.seconds;
  } else if (request.loop && request.secondsGiven) {
    // The rest of the loop leads from the last keyframe back to the first, so it must take some
    // time: with the last keyframe at 8, --seconds 10 leaves 2 and --seconds 8 is refused. There
    // must be at least one keyframe here.
    if (!(request.seconds > keyframes.back().seconds))
      return "--seconds with --loop is the whole loop's length, longer than the last keyframe's time (" +
             ShortestDecimalText(keyframes.back().seconds) + ")";
    loopSeconds = request.seconds;
  }
  for (size_t i = 0; i < keyframes.size(); ++i) {
    const FittedView fitted = FitToAspect(keyframes[i].view, start);
    if (!Finite(fitted.view) || !Upright(fitted.view))
      return "--video: keyframe " + std::to_string(i + 1) + "'s view is beyond the numbers a picture can have";
    if (fitted.widened) plan.widenedKeyframes.push_back(i + 1);
    keyframes[i].view = fitted.view;
  }
  // loopSeconds is still 0 here when no loop length was given.
  plan.morph.emplace(std::move(keyframes), request.loop, loopSeconds);
  // Computed from the finished path, so it has to follow the emplace above.
  if (s.autoFrame) plan.steered = FramedViewPath(*plan.morph, s.width, s.height, RenderMachine::Of(s));
  // Start and end are read back from the path. With --keyframes this is the first time plan.start
  // is set, as PlanStart is not run then.
  plan.start = plan.morph->At(0).view;
  plan.end = plan.morph->At(plan.morph->Seconds()).view;
  return {};
}

}  // namespace

// The order of the checks matters: the picture is dereferenced only after the test that it is
// there, which --keyframes alone may skip, and PlanZoomEnd needs the start that PlanStart sets.
std::pair<std::optional<VideoPlan>, std::string> PlanVideo(const EngineSettings& s,
                                                           const VideoRequest& request,
                                                           const std::optional<PictureFrame>& picture) {
  if (request.path.empty()) {
    if (request.Morph() || request.loop) return Refused("--morph-to, --keyframes and --loop need --video");
    if (request.othersGiven)
      return Refused("--zoom-to, --seconds, --fps, --ease, --frames and --quality need --video");
    // Neither a plan nor a message: no video was asked for, which is no error.
    return Refused({});
  }
  if (std::string conflict = MorphConflict(request); !conflict.empty()) return Refused(conflict);
  const bool fromKeyframes = !request.keyframesPath.empty();
  if (!picture && !fromKeyframes) {
    return Refused(request.Morph() ? "--morph-to needs --from FILE: the picture the morph starts from"
                                   : "--video needs --from FILE: the picture the zoom starts from");
  }
  // As every other output keeps away from its source, never over it.
  if (SameFile(request.path, s.sourcePicture))
    return Refused("--video " + request.path + " is the --from picture: give the video a name of its own");
  if (!NamesAMap(s) && !fromKeyframes) return Refused("--video: the --from picture's map has no letter code");
  if (!request.Morph() && request.zoomTo.empty()) return Refused("--video needs --zoom-to: the view the zoom ends at");
  if (!fromKeyframes) {
    if (std::string problem = StartProblem(*picture); !problem.empty()) return Refused(problem);
  }
  if (std::string problem = SizeProblem(s, request.quality); !problem.empty()) return Refused(problem);
  VideoPlan plan;
  if (!fromKeyframes) {
    if (std::string problem = PlanStart(s, *picture, plan); !problem.empty()) return Refused(problem);
  }
  if (!request.Morph()) {
    if (std::string problem = PlanZoomEnd(request, plan); !problem.empty()) return Refused(problem);
  }
  double seconds = request.seconds;
  if (request.Morph()) {
    // Keyframes are fitted to the video's own aspect.
    const ViewBounds aspect{0, static_cast<double>(s.width), static_cast<double>(s.height), 0};
    if (std::string problem = PlanMorph(s, request, fromKeyframes ? aspect : plan.start, plan); !problem.empty())
      return Refused(problem);
    // A morph's length comes from its path, as keyframes carry their own times.
    seconds = plan.morph->Seconds();
  }
  // For example, 2.5 seconds at 30 fps give 75 frames, numbered 0 to 74.
  const std::optional<int64_t> count = VideoFrameCount(seconds, request.fps);
  if (!count)
    return Refused("--seconds and --fps: seconds x fps rounds to no whole number of frames from 1 to " +
                   std::to_string(kMostVideoFrames));
  plan.count = *count;
  plan.first = 0;
  plan.last = *count - 1;
  // Both ends are included: of 75 frames 70:74 is accepted and 70:75 refused.
  if (request.frames) {
    const auto [first, last] = *request.frames;
    if (first > last || last >= *count)
      return Refused("--frames " + std::to_string(first) + ":" + std::to_string(last) +
                     ": needs first:last with first <= last <= " + std::to_string(*count - 1) +
                     " (the video has " + std::to_string(*count) + " frames, counted from 0)");
    plan.first = first;
    plan.last = last;
  }
  // Counted over the whole video, whatever --frames selects.
  if (request.still && *request.still >= *count)
    return Refused("--still " + std::to_string(*request.still) + ": the video has " + std::to_string(*count) +
                   " frames, counted from 0");
  if (request.still && SameFile(StillName(request.path, *request.still), s.sourcePicture))
    return Refused("--still " + StillName(request.path, *request.still) +
                   " is the --from picture: give the video a name of its own");
  plan.path = request.path;
  if (s.shard) {
    // The share is cut from the whole count and replaces the range set above. Its end is
    // exclusive: a share from 25 up to 50 gives first 25 and last 49. An empty share sets noFrames
    // and leaves last below first.
    const ItemRange share = ContiguousShare(plan.count, *s.shard);
    plan.path = ShardPartName(request.path, *s.shard);
    plan.noFrames = share.end == share.first;
    plan.first = share.first;
    plan.last = share.end - 1;
    // Asked again because the part's name differs from the path checked earlier.
    if (SameFile(plan.path, s.sourcePicture))
      return Refused("--video " + plan.path + " is the --from picture: give the video a name of its own");
  }
  return {plan, {}};
}

FrameSource PlanFrameSource(const VideoPlan& plan, const EngineSettings& s, bool ease) {
  // Must come before the plain morph, as a steered plan has a morph too and would otherwise lose
  // its steering.
  if (plan.steered) return SteeredFrameSource(*plan.morph, *plan.steered, s.width, s.height, plan.count, ease);
  if (plan.morph) return MorphFrameSource(*plan.morph, s.width, s.height, plan.count, ease);
  return ZoomFrameSource(SpecificSet(s), plan.start, plan.end, s.width, s.height, plan.count, ease);
}

// Frame 12 of out/a.mp4 becomes out/a-frame-12.png. A dot before the last slash belongs to a
// folder, so my.dir/clip has no extension to cut and gives my.dir/clip-frame-12.png.
std::string StillName(const std::string& videoPath, int64_t k) {
  const size_t slash = videoPath.rfind('/');
  const size_t dot = videoPath.rfind('.');
  const size_t at =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : videoPath.size();
  return videoPath.substr(0, at) + "-frame-" + std::to_string(k) + ".png";
}

std::string ShardPartName(const std::string& path, const Shard& shard) {
  std::string index = std::to_string(shard.index);
  // Indices run from 0, so count - 1 is the widest: with 12 shards index 3 becomes 03, and the
  // names sort in shard order. The min keeps the unsigned subtraction from wrapping should an
  // index be longer.
  const size_t digits = std::to_string(shard.count - 1).size();
  index.insert(0, digits - std::min(digits, index.size()), '0');
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // --video's name ends in its kind's extension: the part goes before it.
  const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  // Shard 3 of 12 for clip.mp4 is written to clip.part-03-of-12.mp4.
  return path.substr(0, at) + ".part-" + index + "-of-" + std::to_string(shard.count) + path.substr(at);
}
