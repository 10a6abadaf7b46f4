// A zoom video's frames rendered on every core while the frames before them
// are encoded, and the file it goes to: written beside its name and given
// the name once it holds every frame asked for, or the frames made before a
// stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/run_log.h"
#include "engine/map/escape.h"
#include "engine/video/frame_source.h"
#include "engine/video/video_encoder.h"
#include "engine/video/zoom_path.h"

/// Renders the picture of frame (its view and size) as RGB into rgb, 3 x
/// width x height bytes, rows from the top. False when cancel turned true
/// first. May throw std::bad_alloc.
using FrameRender =
    std::function<bool(const PictureFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel)>;

/// Renders frame (its map, view and size, and colouring when it has its
/// own) as RGB into rgb, as FrameRender does.
using VideoFrameRender =
    std::function<bool(const VideoFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel)>;

/// Which frames of a video are made, of any kind: frames first to last of
/// source, each width x height.
struct VideoFrames {
  FrameSource source;
  int32_t width = 0, height = 0;
  int64_t first = 0, last = 0;  ///< the frames of this file, counted from 0
};

/// Which frames of a zoom video are made.
struct ZoomFrames {
  ViewBounds start, end;      ///< of one aspect (FitToAspect)
  int32_t width = 0, height = 0;
  int64_t count = 0;          ///< frames of the whole video
  int64_t first = 0, last = 0;  ///< the frames of this file, counted from 0
  bool ease = false;

  /// The view and size of frame k.
  PictureFrame FrameAt(int64_t k) const;
};

/// Where a video stands, for its progress line.
struct VideoProgress {
  int64_t done = 0, total = 0;  ///< frames of this file encoded, and asked for
  double seconds = 0;           ///< since the first frame was asked for

  /// Frames a second so far; 0 before the first.
  double Rate() const { return seconds > 0 ? static_cast<double>(done) / seconds : 0; }
  /// The seconds the frames left take at that rate; 0 while it is unknown.
  double SecondsLeft() const {
    const double rate = Rate();
    return rate > 0 ? static_cast<double>(total - done) / rate : 0;
  }
};

/// A time for a progress line, to the nearest second: "1:05" or "1:02:03".
std::string ClockText(double seconds);

/// What making a video came to.
struct ZoomVideoResult {
  int64_t encoded = 0;   ///< frames in the file
  bool stopped = false;  ///< a stop came before the last frame
  std::string error;     ///< why it failed; empty when it did not
  double renderSeconds = 0, encodeSeconds = 0;  ///< time each side spent working
};

/// Hands every frame of frames, first to last, to take (false: failed),
/// rendering them on another thread a few frames ahead, so that memory stays
/// a few frames whatever the length. stop is polled between frames on the
/// calling thread; progress is told after each frame taken.
ZoomVideoResult MakeZoomFrames(const ZoomFrames& frames, const FrameRender& render,
                               const std::function<bool(const uint8_t* rgb)>& take,
                               const std::function<bool()>& stop,
                               const std::function<void(const VideoProgress&)>& progress);

/// MakeZoomFrames for frames of any kind.
ZoomVideoResult MakeVideoFrames(const VideoFrames& frames, const VideoFrameRender& render,
                                const std::function<bool(const uint8_t* rgb)>& take,
                                const std::function<bool()>& stop,
                                const std::function<void(const VideoProgress&)>& progress);

/// What a video stopped before its last frame leaves.
enum class StoppedVideo {
  kKept,     ///< the frames made before the stop, playable, under the name
  kDropped,  ///< nothing: a part of a longer video is whole or not there
};

/// Makes the video of frames into the file name, of the kind its extension
/// names, at fps and quality (kVideoQualities): written to name + ".part"
/// and renamed to name once it holds every frame, or, after a stop, the
/// frames made before it (none made, or whenStopped kDropped: nothing). A failure is reported through messages, and leaves no file.
ZoomVideoResult WriteZoomVideo(const std::string& name, double fps, VideoQuality quality,
                               const ZoomFrames& frames, const FrameRender& render,
                               const std::function<bool()>& stop,
                               const std::function<void(const VideoProgress&)>& progress,
                               const MessageSink& messages, StoppedVideo whenStopped = StoppedVideo::kKept);

/// WriteZoomVideo for frames of any kind: the one writer of every video.
ZoomVideoResult WriteVideo(const std::string& name, double fps, VideoQuality quality, const VideoFrames& frames,
                           const VideoFrameRender& render, const std::function<bool()>& stop,
                           const std::function<void(const VideoProgress&)>& progress, const MessageSink& messages,
                           StoppedVideo whenStopped = StoppedVideo::kKept);
