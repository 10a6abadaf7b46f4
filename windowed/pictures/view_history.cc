#include "windowed/pictures/view_history.h"

bool ViewHistory::ContinuesBurst(Change change, Moment at) const {
  const bool burstKind = change == Change::kWheel || change == Change::kPan;
  // A clock that went back (another source of times) never joins steps.
  return !frames_.empty() && burstKind && change == last_ && at >= lastAt_ && at - lastAt_ < kBurstGap;
}

void ViewHistory::Keep(std::vector<PictureFrame>& views, const PictureFrame& frame) {
  if (views.size() == kMostKept) views.erase(views.begin());
  views.push_back(frame);
}

void ViewHistory::Leave(const PictureFrame& frame, Change change, Moment at) {
  const bool continues = ContinuesBurst(change, at);
  last_ = change;
  lastAt_ = at;
  ahead_.clear();
  if (continues) return;
  Keep(frames_, frame);
}

std::optional<PictureFrame> ViewHistory::Back(const PictureFrame& current) {
  last_ = Change::kOther;
  if (frames_.empty()) return std::nullopt;
  const PictureFrame frame = frames_.back();
  frames_.pop_back();
  Keep(ahead_, current);
  return frame;
}

std::optional<PictureFrame> ViewHistory::Forward(const PictureFrame& current) {
  last_ = Change::kOther;
  if (ahead_.empty()) return std::nullopt;
  const PictureFrame frame = ahead_.back();
  ahead_.pop_back();
  Keep(frames_, current);
  return frame;
}

std::vector<PictureFrame> ViewHistory::Walk(const PictureFrame& current) const {
  std::vector<PictureFrame> walk = frames_;
  walk.push_back(current);
  walk.insert(walk.end(), ahead_.rbegin(), ahead_.rend());
  return walk;
}
