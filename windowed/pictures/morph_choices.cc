#include "windowed/pictures/morph_choices.h"

#include <algorithm>
#include <cmath>

#include "engine/map/frame_geometry.h"
#include "windowed/pictures/view_geometry.h"

std::pair<std::optional<MorphVideo>, std::string> PlanMorphVideo(const PictureText& look,
                                                                 const std::vector<WalkStop>& stops,
                                                                 const MorphChoices& choices) {
  const auto refuse = [](std::string what) {
    return std::make_pair(std::optional<MorphVideo>(), std::move(what));
  };
  const VideoChoices& c = choices.video;
  if (stops.size() < 2) return refuse("A morph needs a trail of two maps or views at least.");
  if (VideoQualityRowOf(c.quality).halvesColour) {
    if (c.width < 2 || c.height < 2 || c.width % 2 != 0 || c.height % 2 != 0)
      return refuse("The width and height must be even, as a web video keeps its colours at half the size.");
  } else if (c.width < 1 || c.height < 1) {
    return refuse("The width and height must be 1 or more.");
  }
  if (c.smoothing < 0 || c.smoothing > kMostSmoothing)
    return refuse("Smoothing takes 1 to " + std::to_string(kMostSmoothing) + " samples per side.");
  const std::optional<int64_t> count = VideoFrameCount(c.seconds, c.fps);
  if (!count)
    return refuse("Seconds times frames a second must come to 1 to " + std::to_string(kMostVideoFrames) +
                  " frames.");
  std::vector<WalkStop> sized = stops;
  for (WalkStop& stop : sized) {
    stop.frame = Resized(stop.frame, c.width, c.height);
    if (!UsableFrame(stop.frame)) return refuse("A view of the trail is beyond the numbers a picture can have.");
  }
  MorphVideo video;
  video.keyframes = EvenlySpacedKeyframes(sized, c.seconds, choices.loop);
  for (size_t i = 1; i < video.keyframes.size(); ++i)
    if (!(video.keyframes[i].seconds > video.keyframes[i - 1].seconds))
      return refuse("The length is too short for a keyframe a step.");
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
    const double scale = static_cast<double>(longest) / side;
    coarse.width = std::max(1, static_cast<int32_t>(std::lround(video.width * scale)));
    coarse.height = std::max(1, static_cast<int32_t>(std::lround(video.height * scale)));
  }
  for (Keyframe& keyframe : coarse.keyframes) {
    const ViewBounds& v = keyframe.view;
    const PictureFrame frame = Resized(PictureFrame{v.left, v.right, v.top, v.bottom, video.width, video.height},
                                       coarse.width, coarse.height);
    keyframe.view = ViewBounds{frame.left, frame.right, frame.top, frame.bottom};
  }
  coarse.look.smoothing = 0;
  coarse.quality = VideoQuality::kLossless;
  return coarse;
}

MorphFrameAt FrameOfMorph(const MorphPath& path, const MorphVideo& video, int64_t k) {
  const double place = video.loop ? static_cast<double>(k) / static_cast<double>(video.count)
                                  : FramePlace(k, video.count, video.ease);
  const MorphFrame at = path.At(place * path.Seconds());
  return MorphFrameAt{at.set, PictureFrame{at.view.left, at.view.right, at.view.top, at.view.bottom,
                                           video.width, video.height}};
}
