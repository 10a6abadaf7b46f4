/*
 * Checks the user's choices one after another and stops at the first that fails, handing back no
 * video and a sentence that says why. The order counts: the size is checked before the views are
 * resized to it, and both resized views must be usable before one width is divided by the other.
 * The plan is filled in only when every check has passed.
 */
#include "windowed/pictures/video_choices.h"

#include <cmath>

#include "engine/map/frame_geometry.h"
#include "windowed/pictures/view_geometry.h"

namespace {

ViewBounds BoundsOf(const PictureFrame& frame) {
  return ViewBounds{frame.left, frame.right, frame.top, frame.bottom};
}

}  // namespace

std::pair<std::optional<ViewerVideo>, std::string> PlanViewerVideo(const PictureText& look,
                                                                   const PictureFrame& opening,
                                                                   const PictureFrame& current,
                                                                   const VideoChoices& choices) {
  const auto refuse = [](std::string what) {
    return std::make_pair(std::optional<ViewerVideo>(), std::move(what));
  };
  if (VideoQualityRowOf(choices.quality).halvesColour) {
    // Zero and negative even numbers leave no remainder, so the tests against 2 are what refuse
    // them.
    if (choices.width < 2 || choices.height < 2 || choices.width % 2 != 0 || choices.height % 2 != 0)
      return refuse("The width and height must be even, as a web video keeps its colours at half the size.");
  } else if (choices.width < 1 || choices.height < 1) {
    return refuse("The width and height must be 1 or more.");
  }
  if (choices.smoothing < 0 || choices.smoothing > kMostSmoothing)
    return refuse("Smoothing takes 1 to " + std::to_string(kMostSmoothing) + " samples per side.");
  const std::optional<int64_t> count = VideoFrameCount(choices.seconds, choices.fps);
  if (!count)
    return refuse("Seconds times frames a second must come to 1 to " + std::to_string(kMostVideoFrames) +
                  " frames.");
  const PictureFrame start = Resized(opening, choices.width, choices.height);
  const PictureFrame end = Resized(current, choices.width, choices.height);
  if (!UsableFrame(start) || !UsableFrame(end))
    return refuse("The picture's own view or the view shown is beyond the numbers a picture can have.");
  const ViewBounds startView = BoundsOf(start);
  const ViewBounds endView = FitToAspect(BoundsOf(end), startView).view;
  // The logarithm is finite only for a positive, finite ratio: a ratio that underflows to 0 or
  // overflows is refused here.
  if (!std::isfinite(std::log((endView.right - endView.left) / (startView.right - startView.left))))
    return refuse("The view shown is too far from the picture's own view for a zoom between them.");
  ViewerVideo video;
  video.frames =
      ZoomFrames{startView, endView, choices.width, choices.height, *count, 0, *count - 1, choices.ease};
  video.fps = choices.fps;
  video.quality = choices.quality;
  video.look = look;
  // This must follow the copy of look, which would otherwise put its own smoothing back.
  video.look.smoothing = choices.smoothing;
  return {video, {}};
}
