// The views of a zoom video: from a start view to an end view at a constant
// rate in the log of the width, about the one point of the plane that both
// views show at the same place on the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A rectangle of the plane, as a picture's view holds it.
struct ViewBounds {
  double left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const ViewBounds&) const = default;
};

/// The end view with the start view's aspect (height over width): the one
/// given, widened about its centre in the direction it lacks. widened tells
/// whether it was.
struct FittedView {
  ViewBounds view;
  bool widened = false;
};
FittedView FitToAspect(const ViewBounds& end, const ViewBounds& start);

/// The view centred on (x, y) with the given width and the aspect of start.
ViewBounds ViewAround(double x, double y, double width, const ViewBounds& start);

/// The path from start to end, two views of one aspect, right above left and
/// top above bottom. Width(s) = w0^(1-s) x w1^s. The centre moves so that
/// the point both views show at the same place on the screen stays there:
/// c(s) = c0 + (c1 - c0) x (1 - r(s)) / (1 - r(1)), r(s) = Width(s) / w0,
/// written with expm1 so that it stays exact near equal widths, where
/// it tends to c0 + (c1 - c0) x s; views of equal width have no such point
/// and the path pans at that constant rate.
class ZoomPath {
 public:
  ZoomPath(const ViewBounds& start, const ViewBounds& end);

  /// The view at s, 0 to 1: start and end themselves at 0 and 1.
  ViewBounds At(double s) const;
  /// The width at s.
  double Width(double s) const;

 private:
  ViewBounds start_, end_;
  double logRatio_;  ///< log(w1 / w0)
};

/// The place along the path of frame k of count frames: k / (count - 1), or
/// with ease through the smoothstep 3s^2 - 2s^3, which starts and ends at
/// rest. A single frame is the start.
double FramePlace(int64_t k, int64_t count, bool ease);

/// The rates a video may have, in frames a second. MP4 keeps each frame's
/// duration as a 32-bit count of its clock's ticks, 10000 or more a second,
/// so a frame may last at most about a day and a half (1e-7 frames a second
/// overflows it); the least rate keeps well inside that, and no screen shows
/// more than the most.
constexpr double kLeastVideoFps = 0.01, kMostVideoFps = 1000;
/// The longest video, in seconds: about 11.5 days, 10 frames a second for
/// kMostVideoFrames frames.
constexpr double kMostVideoSeconds = 1'000'000;
/// The most frames a video may have.
constexpr int64_t kMostVideoFrames = 10'000'000;
/// A video's length and rate when none is asked for.
constexpr double kDefaultVideoSeconds = 10, kDefaultVideoFps = 30;

/// A length a video may have: above 0, at most kMostVideoSeconds.
bool UsableVideoSeconds(double seconds);
/// A rate a video may have: kLeastVideoFps to kMostVideoFps.
bool UsableVideoFps(double fps);

/// The number of frames of a video seconds long at fps frames a second:
/// seconds x fps rounded to the nearest whole number, halves up; none when
/// the length or the rate is not usable, or that is not a number from 1 to
/// kMostVideoFrames.
std::optional<int64_t> VideoFrameCount(double seconds, double fps);
