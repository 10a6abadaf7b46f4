/*
 * Computes the map and view at any time of a morph. At clamps the time, finds the segment that
 * holds it, turns it into a local place u from 0 to 1 and blends four neighbouring keyframes with
 * CatmullRom. Point supplies the neighbours, wrapped on a loop and null beyond an open end, where
 * a reflection stands in. The code needs at least two keyframes, the first at 0 seconds and the
 * times rising, as ParseKeyframes ensures.
 */
#include "engine/video/morph_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double CentreX(const ViewBounds& v) { return (v.left + v.right) / 2; }
double CentreY(const ViewBounds& v) { return (v.top + v.bottom) / 2; }
// Blending logarithms changes the width by a constant ratio: halfway from 4 to 0.04 on a straight
// line it is 0.4, not 2.02.
double LogWidth(const ViewBounds& v) { return std::log(v.right - v.left); }

/// The closing segment of a loop when no length is given: the mean of the
/// others.
double LoopSeconds(const std::vector<Keyframe>& keyframes, double given) {
  // A given length is that of the whole loop, not of the closing segment alone.
  if (given > 0) return given;
  const double last = keyframes.back().seconds;
  // With the first keyframe at 0, last is the sum of the other segments: four keyframes ending at
  // 5 seconds give 5 + 5 / 3.
  return last + last / static_cast<double>(keyframes.size() - 1);
}

}  // namespace

double CatmullRom(double p0, double p1, double p2, double p3, double u) {
  const double u2 = u * u, u3 = u2 * u;
  // The weights come out exactly 0, 1, 0, 0 at u = 0 and 0, 0, 1, 0 at u = 1, so the ends are met
  // without rounding.
  const double w0 = 0.5 * ((2 * u2 - u3) - u);
  const double w1 = 0.5 * ((3 * u3 - 5 * u2) + 2);
  const double w2 = 0.5 * ((4 * u2 - 3 * u3) + u);
  const double w3 = 0.5 * (u3 - u2);
  return w0 * p0 + w1 * p1 + w2 * p2 + w3 * p3;
}

// The length is read from the member, since the parameter has been moved from. This relies on
// keyframes_ being declared before seconds_.
MorphPath::MorphPath(std::vector<Keyframe> keyframes, bool loop, double loopSeconds)
    : keyframes_(std::move(keyframes)),
      loop_(loop),
      seconds_(loop ? LoopSeconds(keyframes_, loopSeconds) : keyframes_.back().seconds) {}

const Keyframe* MorphPath::Point(long i) const {
  const long n = static_cast<long>(keyframes_.size());
  // In C++ the remainder of a negative number is not positive, hence the added n: for i = -1 and n
  // = 4 it gives 3, the last keyframe.
  if (loop_) return &keyframes_[static_cast<size_t>(((i % n) + n) % n)];
  if (i < 0 || i >= n) return nullptr;
  return &keyframes_[static_cast<size_t>(i)];
}

MorphFrame MorphPath::At(double seconds) const {
  const long n = static_cast<long>(keyframes_.size());
  // Written as a negation so that NaN also gives the first keyframe.
  if (!(seconds > 0)) return MorphFrame{keyframes_.front().set, keyframes_.front().view};
  if (seconds >= seconds_) {
    const Keyframe& end = loop_ ? keyframes_.front() : keyframes_.back();
    return MorphFrame{end.set, end.view};
  }
  // The segment: the last keyframe at or before seconds.
  const auto after = std::upper_bound(keyframes_.begin(), keyframes_.end(), seconds,
                                      [](double t, const Keyframe& k) { return t < k.seconds; });
  // The time is above 0 here and the first keyframe is at 0, so i is never negative. With
  // keyframes at 0, 1.5, 2 and 5, time 1.7 gives i = 1 and u = 0.2 / 0.5 = 0.4.
  const long i = static_cast<long>(after - keyframes_.begin()) - 1;
  const Keyframe& k1 = keyframes_[static_cast<size_t>(i)];
  // Returns the stored values, since a width taken through log and exp could come back rounded.
  if (seconds == k1.seconds) return MorphFrame{k1.set, k1.view};
  const double end = i + 1 < n ? keyframes_[static_cast<size_t>(i + 1)].seconds : seconds_;
  const double u = (seconds - k1.seconds) / (end - k1.seconds);
  // Never null: on an open path the time is before the last keyframe, so i + 1 exists, and a loop
  // wraps.
  const Keyframe& k2 = *Point(i + 1);
  const Keyframe* k0 = Point(i - 1);
  const Keyframe* k3 = Point(i + 2);
  // An open end's missing neighbour is the reflection of the one inside.
  const auto spline = [&](double (*value)(const Keyframe&)) {
    const double v1 = value(k1), v2 = value(k2);
    const double v0 = k0 != nullptr ? value(*k0) : 2 * v1 - v2;
    const double v3 = k3 != nullptr ? value(*k3) : 2 * v2 - v1;
    return CatmullRom(v0, v1, v2, v3, u);
  };
  MorphFrame frame;
  // The spline helper takes plain function pointers, which cannot capture c, so the same
  // reflection is written out here.
  for (int c = 0; c < 12; ++c) {
    const double v1 = k1.set.a[c], v2 = k2.set.a[c];
    const double v0 = k0 != nullptr ? k0->set.a[c] : 2 * v1 - v2;
    const double v3 = k3 != nullptr ? k3->set.a[c] : 2 * v2 - v1;
    frame.set.a[c] = CatmullRom(v0, v1, v2, v3, u);
  }
  const double x = spline([](const Keyframe& k) { return CentreX(k.view); });
  const double y = spline([](const Keyframe& k) { return CentreY(k.view); });
  const double width = std::exp(spline([](const Keyframe& k) { return LogWidth(k.view); }));
  const ViewBounds& first = keyframes_.front().view;
  // One aspect for the whole path: a keyframe of another aspect would make the height jump at its
  // own time, where its stored view is returned.
  const double height = width * ((first.top - first.bottom) / (first.right - first.left));
  frame.view = ViewBounds{x - width / 2, x + width / 2, y + height / 2, y - height / 2};
  return frame;
}
