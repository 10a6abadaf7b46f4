// What "Animate Trail..." makes of the user's choices: a morph video through
// the keyframes of a walk (trail_keyframes), evenly spaced over the length
// chosen, at the size, rate, smoothing and quality chosen, looped or not.
// Each keyframe's view is fitted to the video's aspect as ombrith fits the
// views of a keyframe file (FitToAspect, widened about its centre), so that
// the walk's keyframes saved as a file (EvenlySpacedKeyframes of the same
// length and loop) make the same video in ombrith: --keyframes FILE /Xw,h
// --fps, and --loop --seconds for a loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/picture/picture_text.h"
#include "engine/video/keyframes.h"
#include "engine/video/frame_source.h"
#include "engine/video/morph_path.h"
#include "windowed/pictures/trail_keyframes.h"
#include "windowed/pictures/video_choices.h"

/// The dialog's choices: the video dialog's, and whether the path loops.
struct MorphChoices {
  VideoChoices video;
  bool loop = false;
};

/// A morph video the windows are to make.
struct MorphVideo {
  std::vector<Keyframe> keyframes;  ///< fitted to the video's aspect, the first at 0
  bool loop = false;
  double seconds = 0;  ///< the whole video's length: the last keyframe's, or the loop's
  int32_t width = 0, height = 0;
  int64_t count = 0;  ///< frames
  bool ease = false;  ///< at the ends of a path that does not loop
  double fps = kDefaultVideoFps;
  VideoQuality quality = VideoQuality::kWeb;
  PictureText look;  ///< the colouring and smoothing of every frame (its map and view unused)
};

/// The morph of choices through stops, coloured as look (its smoothing
/// replaced by the choice), or what is wrong with the choices: a sentence
/// for the dialog.
std::pair<std::optional<MorphVideo>, std::string> PlanMorphVideo(const PictureText& look,
                                                                 const std::vector<WalkStop>& stops,
                                                                 const MorphChoices& choices);

/// The same morph at a size whose longer side is at most longest, unsmoothed
/// and of any size: what a preview plays.
MorphVideo CoarseMorph(const MorphVideo& video, int32_t longest);

/// The frames of video, as ombrith's plan of the same keyframes makes them
/// (MorphFrameSource: frame k of K at k / (K - 1) of the path, eased at its
/// ends when asked, or k / K of a loop).
FrameSource MorphVideoFrames(const MorphVideo& video);
