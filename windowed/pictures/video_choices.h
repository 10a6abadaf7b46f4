// What "Make Video..." makes of the user's choices: the zoom from the
// picture's own view to the view shown, at the chosen size, length, rate and
// smoothing. Both views are taken to the video's size as the viewer takes a
// view to another window (Resized), the rule ombrith --video follows too, so
// that the frames are those it makes of the same views (--from FILE /Xw,h
// --zoom-to l,r,t,b).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/picture/picture_text.h"
#include "engine/video/video_kind.h"
#include "engine/video/zoom_path.h"
#include "engine/video/zoom_video.h"

/// The dialog's choices.
struct VideoChoices {
  int32_t width = 1280, height = 720;  ///< even when the quality keeps the colours at half the size
  double seconds = kDefaultVideoSeconds, fps = kDefaultVideoFps;
  bool ease = false;
  int32_t smoothing = 0;                      ///< 0: none; else samples per side, as --aa N
  VideoQuality quality = VideoQuality::kWeb;  ///< as --quality
};

/// A video the viewer is to make.
struct ViewerVideo {
  ZoomFrames frames;  ///< every frame, from the start view (0) to the end view (count - 1)
  double fps = kDefaultVideoFps;
  VideoQuality quality = VideoQuality::kWeb;
  PictureText look;  ///< the map, colouring and smoothing of every frame
};

/// The video of choices from opening (the picture's own view) to current
/// (the view shown), coloured as look (its map and colouring; its smoothing
/// replaced by the choice). The end view is fitted to the start's aspect as
/// ombrith fits --zoom-to. Or what is wrong with the choices: a sentence for
/// the dialog.
std::pair<std::optional<ViewerVideo>, std::string> PlanViewerVideo(const PictureText& look,
                                                                   const PictureFrame& opening,
                                                                   const PictureFrame& current,
                                                                   const VideoChoices& choices);
