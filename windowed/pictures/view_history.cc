#include "windowed/pictures/view_history.h"

bool ViewHistory::ContinuesBurst(Change change, Moment at) const {
  const bool burstKind = change == Change::kWheel || change == Change::kPan;
  // A clock that went back (another source of times) never joins steps.
  return !frames_.empty() && burstKind && change == last_ && at >= lastAt_ && at - lastAt_ < kBurstGap;
}

void ViewHistory::Leave(const PictureFrame& frame, Change change, Moment at) {
  const bool continues = ContinuesBurst(change, at);
  last_ = change;
  lastAt_ = at;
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
