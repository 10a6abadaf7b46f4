// The views a viewer has left, for its Back command, and those Back left, for
// Forward. Steps of the wheel or of panning in a quick burst are one change:
// Back undoes them together, as the user sees them as one move. A pause ends
// the burst, so that one Back never undoes more than the user made in one
// go. A new change after Back drops the views Forward would have gone to.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/map/escape.h"

class ViewHistory {
 public:
  /// How the user left a view.
  enum class Change { kRectangle, kWheel, kPan, kOther };
  /// When a change was made, from any fixed start the caller keeps to.
  using Moment = std::chrono::milliseconds;

  /// A wheel or pan step this long or longer after the one before it starts
  /// a new burst: a user who stops to look has made one gesture.
  static constexpr Moment kBurstGap{500};

  /// Records frame, the view being left by change at moment at; a wheel or
  /// pan step that follows one of its own kind within kBurstGap adds
  /// nothing, since the view before the burst's first step is already kept.
  /// The views ahead (for Forward) are dropped.
  void Leave(const PictureFrame& frame, Change change, Moment at);
  /// The view left last, taken off the history, current (the view shown)
  /// kept for Forward; none when there is none.
  std::optional<PictureFrame> Back(const PictureFrame& current);
  /// The view Back left last, current kept for Back; none when there is
  /// none.
  std::optional<PictureFrame> Forward(const PictureFrame& current);
  bool Empty() const { return frames_.empty(); }
  bool NoneAhead() const { return ahead_.empty(); }
  size_t Size() const { return frames_.size(); }
  /// Every view of the history in the order the user saw them: those Back
  /// returns to (the oldest first), current (the view shown), then those
  /// Forward goes to.
  std::vector<PictureFrame> Walk(const PictureFrame& current) const;

 private:
  /// The oldest views are dropped beyond this many.
  static constexpr size_t kMostKept = 1000;

  /// Whether change at moment at is one more step of the burst in progress.
  bool ContinuesBurst(Change change, Moment at) const;

  /// Pushes frame onto views, the oldest dropped beyond kMostKept.
  static void Keep(std::vector<PictureFrame>& views, const PictureFrame& frame);

  std::vector<PictureFrame> frames_;
  /// The views Back left, the last left last.
  std::vector<PictureFrame> ahead_;
  Change last_ = Change::kOther;
  Moment lastAt_{0};
};
