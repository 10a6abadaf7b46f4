// The walks a user makes in drovik, as the keyframes of a morph: the
// Neighbours window's trail of centres (each map at the window's one view)
// and a viewer's history of views (its one map at each). The keyframes are
// evenly spaced in time over the length chosen. With a loop the way back
// from the last keyframe to the first is one more such step, so n keyframes
// make n steps and the loop lasts the length chosen; ombrith gives the
// closing step the mean of the others, the same step, so the file of these
// keyframes with --loop is that loop.
#pragma once

#include <string>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/quadratic_map.h"
#include "engine/video/keyframes.h"
#include "windowed/pictures/neighbour_list.h"
#include "windowed/pictures/view_history.h"

/// One place of a walk: a map seen at a view.
struct WalkStop {
  CoefficientSet set;
  PictureFrame frame;
};

/// The stops of a neighbours window's trail: each centre left, the first
/// first, then the centre, every one at frame.
std::vector<WalkStop> TrailStops(const NeighbourList& list, const PictureFrame& frame);
/// The stops of a viewer's history (ViewHistory::Walk), every one of set.
std::vector<WalkStop> HistoryStops(const ViewHistory& history, const PictureFrame& current,
                                   const CoefficientSet& set);

/// The keyframes through stops, each at its frame's bounds: the first at 0
/// and the one at i at seconds x i / (n - 1), or seconds x i / n with loop.
/// Empty for fewer than two stops.
std::vector<Keyframe> EvenlySpacedKeyframes(const std::vector<WalkStop>& stops, double seconds, bool loop);

/// "Save Keyframes...": writes the keyframe file of keyframes (KeyframesText,
/// which ombrith --keyframes reads) at path, whole or not at all; false,
/// with a file that was there left as it was, when it cannot be written.
bool SaveKeyframes(const std::string& path, const std::vector<Keyframe>& keyframes);
