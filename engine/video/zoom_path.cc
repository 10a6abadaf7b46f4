#include "engine/video/zoom_path.h"

#include <cmath>

namespace {

/// The relative difference of two aspects taken for none.
constexpr double kSameAspect = 1e-9;

double CentreX(const ViewBounds& v) { return (v.left + v.right) / 2; }
double CentreY(const ViewBounds& v) { return (v.top + v.bottom) / 2; }
double WidthOf(const ViewBounds& v) { return v.right - v.left; }
double HeightOf(const ViewBounds& v) { return v.top - v.bottom; }

ViewBounds Around(double x, double y, double width, double height) {
  return ViewBounds{x - width / 2, x + width / 2, y + height / 2, y - height / 2};
}

}  // namespace

FittedView FitToAspect(const ViewBounds& end, const ViewBounds& start) {
  const double aspect = HeightOf(start) / WidthOf(start);
  const double width = WidthOf(end), height = HeightOf(end);
  // Decimal bounds of the same aspect seldom give the same quotient to the
  // last bit; a difference far below a pixel keeps the view as given.
  if (std::abs(height - width * aspect) <= kSameAspect * height) return FittedView{end, false};
  // Widened, never cut: all that was asked for stays in the picture.
  if (height < width * aspect) return FittedView{Around(CentreX(end), CentreY(end), width, width * aspect), true};
  return FittedView{Around(CentreX(end), CentreY(end), height / aspect, height), true};
}

ViewBounds ViewAround(double x, double y, double width, const ViewBounds& start) {
  return Around(x, y, width, width * HeightOf(start) / WidthOf(start));
}

ZoomPath::ZoomPath(const ViewBounds& start, const ViewBounds& end)
    : start_(start), end_(end), logRatio_(std::log(WidthOf(end) / WidthOf(start))) {}

double ZoomPath::Width(double s) const {
  return std::pow(WidthOf(start_), 1 - s) * std::pow(WidthOf(end_), s);
}

ViewBounds ZoomPath::At(double s) const {
  // The ends exactly: the first frame is the start picture itself, and the
  // last the render of the end view, whatever rounding the formula does.
  if (s <= 0) return start_;
  if (s >= 1) return end_;
  // The fixed point p satisfies p + (c0 - p) r(1) = c1, so c(s) = p + (c0 -
  // p) r(s) = c0 + (c1 - c0) (1 - r(s)) / (1 - r(1)). With r = exp(s L) the
  // fraction is expm1(s L) / expm1(L), exact near L = 0, where it tends to
  // s: the pan of two views of one width, which share no point.
  const double along = logRatio_ == 0 ? s : std::expm1(s * logRatio_) / std::expm1(logRatio_);
  const double x = CentreX(start_) + (CentreX(end_) - CentreX(start_)) * along;
  const double y = CentreY(start_) + (CentreY(end_) - CentreY(start_)) * along;
  const double width = Width(s);
  return Around(x, y, width, width * HeightOf(start_) / WidthOf(start_));
}

double FramePlace(int64_t k, int64_t count, bool ease) {
  if (count < 2) return 0;
  const double s = static_cast<double>(k) / static_cast<double>(count - 1);
  return ease ? s * s * (3 - 2 * s) : s;
}

bool UsableVideoSeconds(double seconds) { return seconds > 0 && seconds <= kMostVideoSeconds; }

bool UsableVideoFps(double fps) { return fps >= kLeastVideoFps && fps <= kMostVideoFps; }

std::optional<int64_t> VideoFrameCount(double seconds, double fps) {
  if (!UsableVideoSeconds(seconds) || !UsableVideoFps(fps)) return std::nullopt;
  const double frames = std::floor(seconds * fps + 0.5);
  if (!(frames >= 1 && frames <= static_cast<double>(kMostVideoFrames))) return std::nullopt;
  return static_cast<int64_t>(frames);
}
