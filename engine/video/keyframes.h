// A keyframe file: the maps and views a morph video passes through and the
// times it reaches them, as plain text one keyframe a line, read bounded
// with one clear line for what is wrong, and written so that it reads back
// to the very same doubles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/map/quadratic_map.h"
#include "engine/video/zoom_path.h"

/// A map and a view, reached at a time of the video.
struct Keyframe {
  double seconds = 0;
  CoefficientSet set;
  ViewBounds view;
};

/// Bounds of what a keyframe file may hold: bytes of the file and of a line,
/// and keyframes.
inline constexpr size_t kMostKeyframeFileBytes = 1 << 20;
inline constexpr size_t kMostKeyframeLineBytes = 4096;
/// (kMostKeyframes is more than a file of kMostKeyframeFileBytes can hold:
/// it bounds a text handed over by other means as well.)
inline constexpr size_t kMostKeyframes = 100000;

/// The keyframes of text, or one error line "NAME:LINE: what is wrong"
/// (name as given; "NAME: ..." for what concerns the whole file). A line
/// is "SECONDS MAP VIEW" separated by spaces or tabs: SECONDS a decimal
/// number (0 first, then strictly increasing), MAP twelve letters A to Y
/// or twelve decimal numbers separated by commas, VIEW l,r,t,b (right above
/// left, top above bottom). "#" starts a comment; blank lines are skipped;
/// at least two keyframes.
std::pair<std::vector<Keyframe>, std::string> ParseKeyframes(std::string_view text, const std::string& name);

/// The text of keyframes that ParseKeyframes reads back to the same ones: a
/// header comment, then a line each with the code when the set has exact
/// letters, else its coefficients (CoefficientsText).
std::string KeyframesText(const std::vector<Keyframe>& keyframes);

/// The keyframes of the regular file at path, read bounded
/// (kMostKeyframeFileBytes), or the error line as ParseKeyframes gives it,
/// named by path.
std::pair<std::vector<Keyframe>, std::string> ReadKeyframesFile(const std::string& path);
