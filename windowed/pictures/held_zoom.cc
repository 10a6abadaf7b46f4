#include "windowed/pictures/held_zoom.h"

#include <cmath>

void HeldZoom::Press(bool zoomIn, double x, double y, Moment at) {
  phase_ = Phase::kWaiting;
  zoomIn_ = zoomIn;
  pressedX_ = x;
  pressedY_ = y;
  pressedAt_ = at;
}

void HeldZoom::Move(double x, double y) {
  if (phase_ != Phase::kWaiting || !zoomIn_) return;
  if (std::fabs(x - pressedX_) >= kSmallestZoomDrag || std::fabs(y - pressedY_) >= kSmallestZoomDrag) {
    phase_ = Phase::kRectangle;
  }
}

double HeldZoom::Step(Moment at, bool fast) {
  // Each step zooms by the rate to the power of the seconds since the last
  // one, so the steps' product is the rate to the power of the whole time
  // whatever their number; a clock that went back zooms nothing.
  if (phase_ == Phase::kWaiting && at - pressedAt_ >= kHoldTime) {
    phase_ = Phase::kZooming;
    lastAt_ = at;
    return 1;
  }
  if (phase_ != Phase::kZooming || at <= lastAt_) return 1;
  const double seconds = std::chrono::duration<double>(at - lastAt_).count();
  lastAt_ = at;
  const double rate = fast ? kFastRate : kRate;
  return std::pow(zoomIn_ ? rate : 1 / rate, seconds);
}
