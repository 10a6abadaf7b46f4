// The maps and views between keyframes: a Catmull-Rom spline through them,
// so that a morph passes each keyframe without a jerk.
#pragma once

#include <vector>

#include "engine/map/quadratic_map.h"
#include "engine/video/keyframes.h"
#include "engine/video/zoom_path.h"

/// One frame of a morph: its map and its view.
struct MorphFrame {
  CoefficientSet set;
  ViewBounds view;
};

/// The path through keyframes (of one aspect: FitToAspect). Between
/// keyframe i at t_i and i + 1 the local place is u = (t - t_i) / (t_i+1 -
/// t_i), and each coefficient, the view's centre and the log of its width
/// follow the uniform Catmull-Rom spline through the values of keyframes i -
/// 1 to i + 2 (CatmullRom). The ends of an open path take the reflections 2
/// P_0 - P_1 and 2 P_n-1 - P_n-2 as their outer neighbours, so that two
/// keyframes give a straight line; a loop wraps around, its closing segment
/// from the last keyframe back to the first lasting loopSeconds minus the
/// last keyframe's time, or (loopSeconds 0) the mean of the others. The
/// height is the width times the first keyframe's aspect. At a keyframe's
/// own time the frame is that keyframe exactly.
class MorphPath {
 public:
  MorphPath(std::vector<Keyframe> keyframes, bool loop, double loopSeconds = 0);

  /// The path's length in seconds: the last keyframe's time, or with a
  /// loop the time it is back at the first.
  double Seconds() const { return seconds_; }
  /// The frame at seconds, clamped to 0 to Seconds(); a loop's end is its
  /// first keyframe.
  MorphFrame At(double seconds) const;
  const std::vector<Keyframe>& Keyframes() const { return keyframes_; }
  bool Loop() const { return loop_; }

 private:
  /// Keyframe i, its index wrapped for a loop; none beyond an open end.
  const Keyframe* Point(long i) const;

  std::vector<Keyframe> keyframes_;
  bool loop_;
  double seconds_;
};

/// The uniform Catmull-Rom spline through p1 (u = 0) and p2 (u = 1) with
/// neighbours p0 and p3, in the one order every frame computes it:
/// w0 p0 + w1 p1 + w2 p2 + w3 p3, summed left to right, with u2 = u x u,
/// u3 = u2 x u and w0 = 0.5 x ((2 u2 - u3) - u), w1 = 0.5 x ((3 u3 - 5 u2)
/// + 2), w2 = 0.5 x ((4 u2 - 3 u3) + u), w3 = 0.5 x (u3 - u2).
double CatmullRom(double p0, double p1, double p2, double p3, double u);
