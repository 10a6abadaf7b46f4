// A held zoom as the viewer runs it (HeldZoom): where each step zooms about
// (the pointer, which steers it), whether Shift makes it fast, and the coarse
// frames drawn while it goes on. One coarse frame renders at a time and the
// next is asked for as soon as it arrives, so the worker is never idle and
// the frames come as fast as they render; each is at a step of 2 or 4
// pixels, coarser when a frame took longer than 25 frames a second allow,
// with time left for colouring and drawing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/map/escape.h"
#include "windowed/pictures/held_zoom.h"

/// Milliseconds between the steps of a held zoom: each draws the last frame
/// rendered where the view now is, so the zoom looks smooth even while a
/// render takes longer.
constexpr int kMotionStepMs = 15;

class HeldZoomMotion {
 public:
  using Moment = HeldZoom::Moment;
  using Clock = std::chrono::steady_clock;
  /// The steps of the coarse frames, finer and coarser, and the time a
  /// coarse frame may take before the next is asked for coarser.
  static constexpr int kFinerStep = 2;
  static constexpr int kCoarserStep = 4;
  static constexpr std::chrono::milliseconds kFrameTime{30};

  /// A button went down at pixel (x, y) at moment at: the left one (zoomIn)
  /// or the right one.
  void Press(bool zoomIn, double x, double y, Moment at);
  /// The pointer moved to (x, y) with the button down.
  void Move(double x, double y);
  /// Shift is down: the zoom goes at HeldZoom::kFastRate.
  void SetFast(bool fast) { fast_ = fast; }
  /// The button went up: true when it had been zooming.
  bool Release();
  bool Zooming() const { return held_.Zooming(); }

  /// What a step at moment at does to the view frame.
  struct Step {
    bool started = false;              ///< the zoom starts: the press was held long enough
    bool atLimit = false;              ///< a zoom further would pass the numbers' precision
    std::optional<PictureFrame> next;  ///< the view zoomed to; none: it stays
  };
  Step StepAt(Moment at, const PictureFrame& frame);

  /// The step the next coarse frame is asked at.
  int CoarseStep() const { return coarseStep_; }
  /// Whether a coarse frame is being rendered: no other is asked for then.
  bool CoarsePending() const { return coarseSerial_ != 0; }
  /// A coarse frame of frame was asked for at, as the render serial.
  void CoarseAsked(uint64_t serial, const PictureFrame& frame, Clock::time_point at);
  /// The render serial arrived at at, at step: true when it is the coarse
  /// frame asked for, whose time chooses the step of the next.
  bool CoarseArrived(uint64_t serial, int step, Clock::time_point at);
  /// The render serial failed: when it was the coarse frame, another may be
  /// asked for.
  void CoarseFailed(uint64_t serial);
  /// An exact render replaced the coarse frame asked for.
  void CoarseSuperseded() { coarseSerial_ = 0; }
  /// Whether the next coarse frame is wanted once a view arrives (coarse:
  /// the coarse frame asked for) while asked is the view asked for: while
  /// zooming, unless the view has not moved since that frame was asked for.
  bool WantsCoarseAfter(bool coarse, const PictureFrame& asked) const;

 private:
  HeldZoom held_;
  double x_ = 0, y_ = 0;
  bool fast_ = false;
  uint64_t coarseSerial_ = 0;  ///< the coarse frame being rendered; 0: none
  PictureFrame coarseFrame_{};
  Clock::time_point coarseAskedAt_{};
  int coarseStep_ = kFinerStep;
};
