#include "windowed/pictures/view_history.h"

void ViewHistory::Leave(const PictureFrame& frame, Change change) {
  const bool continues =
      !frames_.empty() && change == last_ && (change == Change::kWheel || change == Change::kPan);
  last_ = change;
  if (continues) return;
  if (frames_.size() == kMostKept) frames_.erase(frames_.begin());
  frames_.push_back(frame);
}

std::optional<PictureFrame> ViewHistory::Back() {
  last_ = Change::kOther;
  if (frames_.empty()) return std::nullopt;
  const PictureFrame frame = frames_.back();
  frames_.pop_back();
  return frame;
}
