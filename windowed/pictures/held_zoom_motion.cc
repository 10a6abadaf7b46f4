/*
 * Turns a held button into successive frames zoomed about the latest pointer position, and tracks
 * the coarse frames asked for meanwhile. StepAt only returns the next frame; the caller applies
 * it. One coarse request is awaited at a time, and how long it took sets coarseStep_.
 */
#include "windowed/pictures/held_zoom_motion.h"

#include "windowed/pictures/view_geometry.h"

void HeldZoomMotion::Press(bool zoomIn, double x, double y, Moment at) {
  x_ = x;
  y_ = y;
  held_.Press(zoomIn, x, y, at);
}

void HeldZoomMotion::Move(double x, double y) {
  x_ = x;
  y_ = y;
  held_.Move(x, y);
}

bool HeldZoomMotion::Release() {
  const bool zoomed = held_.Zooming();
  held_.Release();
  return zoomed;
}

HeldZoomMotion::Step HeldZoomMotion::StepAt(Moment at, const PictureFrame& frame) {
  Step step;
  // Read before held_.Step, which may begin the zoom; that first step has factor 1, so it reports
  // started without a next frame.
  step.started = !held_.Zooming();
  const double factor = held_.Step(at, fast_);
  if (!held_.Zooming()) return Step{};
  if (factor == 1) return step;
  const PictureFrame next = ZoomedAbout(frame, x_, y_, factor);
  if (UsableFrame(next)) {
    step.next = next;
  } else {
    step.atLimit = true;
  }
  return step;
}

void HeldZoomMotion::CoarseAsked(uint64_t serial, const PictureFrame& frame, Clock::time_point at) {
  coarseSerial_ = serial;
  coarseFrame_ = frame;
  coarseAskedAt_ = at;
}

bool HeldZoomMotion::CoarseArrived(uint64_t serial, int step, Clock::time_point at) {
  // A newer CoarseAsked overwrites the serial, so late answers to older requests are dropped
  // untimed.
  if (serial != coarseSerial_) return false;
  coarseSerial_ = 0;
  // A frame over the budget makes the next coarser; at the coarser step, a
  // frame that had time for four times its pixels makes it finer again.
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(at - coarseAskedAt_);
  if (step == kFinerStep && took > kFrameTime) {
    coarseStep_ = kCoarserStep;
  } else if (step == kCoarserStep && took * 4 * 4 < kFrameTime * 3) {
    coarseStep_ = kFinerStep;
  }
  return true;
}

void HeldZoomMotion::CoarseFailed(uint64_t serial) {
  if (serial == coarseSerial_) coarseSerial_ = 0;
}

bool HeldZoomMotion::WantsCoarseAfter(bool coarse, const PictureFrame& asked) const {
  // coarseFrame_ outlives its answer, so a coarse frame with unchanged bounds isn't asked for
  // again.
  return Zooming() && !(coarse && SameBounds(coarseFrame_, asked));
}
