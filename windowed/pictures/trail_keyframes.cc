/*
 * Turns a walk into timed keyframes: one of the two stop builders pairs coefficient sets with
 * frames, EvenlySpacedKeyframes gives each stop its time and bounds, and SaveKeyframes writes
 * their text; nothing is kept between calls.
 */
#include "windowed/pictures/trail_keyframes.h"

#include "windowed/parameters/whole_file.h"

std::vector<WalkStop> TrailStops(const NeighbourList& list, const PictureFrame& frame) {
  std::vector<WalkStop> stops;
  for (const CoefficientSet& set : list.TrailMaps()) stops.push_back(WalkStop{set, frame});
  stops.push_back(WalkStop{list.Centre(), frame});
  return stops;
}

std::vector<WalkStop> HistoryStops(const ViewHistory& history, const PictureFrame& current,
                                   const CoefficientSet& set) {
  std::vector<WalkStop> stops;
  for (const PictureFrame& frame : history.Walk(current)) stops.push_back(WalkStop{set, frame});
  return stops;
}

std::vector<Keyframe> EvenlySpacedKeyframes(const std::vector<WalkStop>& stops, double seconds, bool loop) {
  // This also keeps the divisor below from being zero, which a single stop on an open path would
  // make it.
  if (stops.size() < 2) return {};
  // The share of the length first, so that the last of an open path lands
  // on the length exactly (a share of 1).
  const double steps = static_cast<double>(loop ? stops.size() : stops.size() - 1);
  std::vector<Keyframe> keyframes;
  for (size_t i = 0; i < stops.size(); ++i) {
    const PictureFrame& f = stops[i].frame;
    Keyframe keyframe;
    // Four stops over 9 seconds divide by 3 and fall at 0, 3, 6 and 9.
    keyframe.seconds = seconds * (static_cast<double>(i) / steps);
    keyframe.set = stops[i].set;
    keyframe.view = ViewBounds{f.left, f.right, f.top, f.bottom};
    keyframes.push_back(keyframe);
  }
  return keyframes;
}

bool SaveKeyframes(const std::string& path, const std::vector<Keyframe>& keyframes) {
  return WriteWholeFile(path, KeyframesText(keyframes));
}
