// What a press of the left or right button on the viewer's canvas becomes.
// Held still (less than kSmallestZoomDrag pixels from where it went down,
// along both sides) for kHoldTime, it starts a zoom that goes on until the
// button is let go: in for the left button, out for the right, about
// wherever the pointer is at each step, so moving steers it. A left press
// that moves that far before kHoldTime drags a rectangle instead, as it
// always did; the right button drags nothing, so it only waits. The zoom
// is by the clock, a rate per second, not per frame: it runs at one speed
// however fast the frames come.
#pragma once

#include <chrono>

/// A dragged rectangle smaller than this many pixels on both sides is a
/// click (or a hold) that slipped, not a rectangle to zoom into.
constexpr double kSmallestZoomDrag = 8;

class HeldZoom {
 public:
  /// When steps are made, from any fixed start the caller keeps to.
  using Moment = std::chrono::milliseconds;
  enum class Phase { kIdle, kWaiting, kRectangle, kZooming };

  /// How long a button is held still before the zoom starts: longer than a
  /// click, short enough not to feel like waiting.
  static constexpr Moment kHoldTime{250};
  /// Times the scale grows a second (shrinks, zooming out), and with Shift.
  static constexpr double kRate = 2;
  static constexpr double kFastRate = 8;

  /// A button went down at pixel (x, y) at moment at: the left one (zoomIn)
  /// or the right one.
  void Press(bool zoomIn, double x, double y, Moment at);
  /// The pointer moved to (x, y): a waiting left press this far from where
  /// it went down becomes a rectangle.
  void Move(double x, double y);
  /// The factor to zoom by for the time from the last step to at (above 1
  /// zooms in), fast or not; 1 when not zooming. A press held still for
  /// kHoldTime starts zooming here, from at.
  double Step(Moment at, bool fast);
  /// The button went up: idle again.
  void Release() { phase_ = Phase::kIdle; }
  Phase CurrentPhase() const { return phase_; }
  bool Zooming() const { return phase_ == Phase::kZooming; }

 private:
  Phase phase_ = Phase::kIdle;
  bool zoomIn_ = true;
  double pressedX_ = 0, pressedY_ = 0;
  Moment pressedAt_{0};
  Moment lastAt_{0};
};
