// The views a viewer has left, for its Back command. Steps of the wheel or
// of panning in a row are one change: Back undoes them together, as the
// user sees them as one move.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/escape.h"

class ViewHistory {
 public:
  /// How the user left a view.
  enum class Change { kRectangle, kWheel, kPan, kOther };

  /// Records frame, the view being left by change; a wheel or pan step that
  /// follows one of its own kind adds nothing, since the view before the
  /// first step is already kept.
  void Leave(const PictureFrame& frame, Change change);
  /// The view left last, taken off the history; none when there is none.
  std::optional<PictureFrame> Back();
  bool Empty() const { return frames_.empty(); }
  size_t Size() const { return frames_.size(); }

 private:
  /// The oldest views are dropped beyond this many.
  static constexpr size_t kMostKept = 1000;

  std::vector<PictureFrame> frames_;
  Change last_ = Change::kOther;
};
