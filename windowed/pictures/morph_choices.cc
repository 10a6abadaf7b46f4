/*
 * Checks the choices made for a morph and turns a trail of stops into a video plan, which can then
 * be shrunk for a preview or made into frames. Planning stops at the first check that fails and
 * returns its sentence in place of a video. The size is checked before the views are fitted to it,
 * and the shrunk copy keeps the keyframe times and frame count, so it follows the same path.
 */
#include "windowed/pictures/morph_choices.h"

#include <algorithm>
#include <cmath>

#include "windowed/pictures/view_geometry.h"

namespace {

/// A view of width x height's aspect, which ombrith fits keyframes to.
ViewBounds AspectOf(int32_t width, int32_t height) {
  return ViewBounds{0, static_cast<double>(width), static_cast<double>(height), 0};
}

PictureFrame FrameOf(const ViewBounds& v, int32_t width, int32_t height) {
  return PictureFrame{v.left, v.right, v.top, v.bottom, width, height};
}

}  // namespace

std::pair<std::optional<MorphVideo>, std::string> PlanMorphVideo(const PictureText& look,
                                                                 const std::vector<WalkStop>& stops,
                                                                 const MorphChoices& choices) {
  const auto refuse = [](std::string what) {
    return std::make_pair(std::optional<MorphVideo>(), std::move(what));
  };
  const VideoChoices& c = choices.video;
  if (stops.size() < 2) return refuse("A morph needs a trail of two maps or views at least.");
  if (VideoQualityRowOf(c.quality).halvesColour) {
    // The remainder alone would let 0 and -2 through, so the lower bound is tested as well.
    if (c.width < 2 || c.height < 2 || c.width % 2 != 0 || c.height % 2 != 0)
      return refuse("The width and height must be even, as a web video keeps its colours at half the size.");
  } else if (c.width < 1 || c.height < 1) {
    return refuse("The width and height must be 1 or more.");
  }
  // 0 is accepted and means no smoothing, as CoarseMorph sets it.
  if (c.smoothing < 0 || c.smoothing > kMostSmoothing)
    return refuse("Smoothing takes 1 to " + std::to_string(kMostSmoothing) + " samples per side.");
  const std::optional<int64_t> count = VideoFrameCount(c.seconds, c.fps);
  if (!count)
    return refuse("Seconds times frames a second must come to 1 to " + std::to_string(kMostVideoFrames) +
                  " frames.");
  MorphVideo video;
  video.keyframes = EvenlySpacedKeyframes(stops, c.seconds, choices.loop);
  // Times must strictly rise: a length so tiny that two keyframes land on the same time is
  // refused. The negated comparison also refuses a time that is not a number.
  for (size_t i = 1; i < video.keyframes.size(); ++i)
    if (!(video.keyframes[i].seconds > video.keyframes[i - 1].seconds))
      return refuse("The length is too short for a keyframe a step.");
  const ViewBounds aspect = AspectOf(c.width, c.height);
  for (Keyframe& keyframe : video.keyframes) {
    keyframe.view = FitToAspect(keyframe.view, aspect).view;
    if (!UsableFrame(FrameOf(keyframe.view, c.width, c.height)))
      return refuse("A view of the trail is beyond the numbers a picture can have.");
  }
  video.loop = choices.loop;
  video.seconds = c.seconds;
  video.width = c.width;
  video.height = c.height;
  video.count = *count;
  video.ease = c.ease && !choices.loop;
  video.fps = c.fps;
  video.quality = c.quality;
  video.look = look;
  video.look.smoothing = c.smoothing;
  return {video, {}};
}

MorphVideo CoarseMorph(const MorphVideo& video, int32_t longest) {
  MorphVideo coarse = video;
  const int32_t side = std::max(video.width, video.height);
  if (side > longest) {
    // For 1280 x 720 and a longest side of 240 the scale is 0.1875, giving 240 x 135. A very thin
    // video could round to 0, so each side is kept at 1 or more.
    const double scale = static_cast<double>(longest) / side;
    coarse.width = std::max(1, static_cast<int32_t>(std::lround(video.width * scale)));
    coarse.height = std::max(1, static_cast<int32_t>(std::lround(video.height * scale)));
  }
  // Fitted again because rounding can shift the aspect a little: 1000 x 333 becomes 240 x 80.
  const ViewBounds aspect = AspectOf(coarse.width, coarse.height);
  for (Keyframe& keyframe : coarse.keyframes) keyframe.view = FitToAspect(keyframe.view, aspect).view;
  coarse.look.smoothing = 0;
  coarse.quality = VideoQuality::kLossless;
  return coarse;
}

// The step that closes a loop has no keyframe of its own to end it, so the length is passed;
// otherwise 0 is passed and the last keyframe sets it.
FrameSource MorphVideoFrames(const MorphVideo& video) {
  // A loop lasts the length chosen, as --seconds gives it to ombrith.
  const MorphPath path(video.keyframes, video.loop, video.loop ? video.seconds : 0);
  return MorphFrameSource(path, video.width, video.height, video.count, video.ease);
}
