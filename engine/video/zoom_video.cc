#include "engine/video/zoom_video.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/files/picture_file.h"

namespace {

/// Frames rendered ahead of the one being encoded: enough that neither side
/// waits for the other on a frame of average cost, few enough that memory
/// stays a few frames.
constexpr size_t kFramesAhead = 3;
/// How long the encoding side waits for a frame before it polls the stop
/// again, so that a stop during a long frame is taken at once.
constexpr std::chrono::milliseconds kStopPollWait{50};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The frames between the rendering thread and the encoding one: rendered
/// frames in order, and spent buffers to render the next ones into.
struct FrameQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<uint8_t>> ready;
  std::vector<std::vector<uint8_t>> spare;
  bool finished = false;  ///< the renderer has handed over all it will
  std::string error;
};

/// The rendering side: each frame in turn into a buffer, waiting while
/// kFramesAhead frames are already waiting to be encoded.
void RenderFrames(const VideoFrames& frames, const VideoFrameRender& render, FrameQueue& queue,
                  const std::atomic<bool>& cancel, double& renderSeconds) {
  std::string error;
  try {
    for (int64_t k = frames.first; k <= frames.last && !cancel; ++k) {
      std::vector<uint8_t> rgb;
      {
        std::unique_lock lock(queue.mutex);
        queue.changed.wait(lock, [&] { return queue.ready.size() < kFramesAhead || cancel; });
        if (cancel) break;
        if (!queue.spare.empty()) {
          rgb = std::move(queue.spare.back());
          queue.spare.pop_back();
        }
      }
      const Clock::time_point start = Clock::now();
      const bool whole = render(frames.source(k), rgb, cancel);
      renderSeconds += SecondsSince(start);
      if (!whole) break;
      std::lock_guard lock(queue.mutex);
      queue.ready.push_back(std::move(rgb));
      queue.changed.notify_all();
    }
  } catch (const std::bad_alloc&) {
    error = "no memory to render a frame";
  } catch (const std::exception& e) {
    // A thread the render could not start, say: the video fails, reported.
    error = std::string("a frame could not be rendered: ") + e.what();
  }
  std::lock_guard lock(queue.mutex);
  queue.finished = true;
  queue.error = error;
  queue.changed.notify_all();
}

/// A zoom's frames as frames of any video, and its render as theirs.
VideoFrames OfZoom(const ZoomFrames& frames) {
  return VideoFrames{[frames](int64_t k) { return VideoFrame{{}, frames.FrameAt(k), std::nullopt}; }, frames.width,
                     frames.height, frames.first, frames.last};
}

VideoFrameRender OfZoom(const FrameRender& render) {
  return [render](const VideoFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    return render(frame.frame, rgb, cancel);
  };
}

}  // namespace

PictureFrame ZoomFrames::FrameAt(int64_t k) const {
  const ViewBounds v = ZoomPath(start, end).At(FramePlace(k, count, ease));
  return PictureFrame{v.left, v.right, v.top, v.bottom, width, height};
}

ZoomVideoResult MakeZoomFrames(const ZoomFrames& frames, const FrameRender& render,
                               const std::function<bool(const uint8_t* rgb)>& take,
                               const std::function<bool()>& stop,
                               const std::function<void(const VideoProgress&)>& progress) {
  return MakeVideoFrames(OfZoom(frames), OfZoom(render), take, stop, progress);
}

ZoomVideoResult MakeVideoFrames(const VideoFrames& frames, const VideoFrameRender& render,
                                const std::function<bool(const uint8_t* rgb)>& take,
                                const std::function<bool()>& stop,
                                const std::function<void(const VideoProgress&)>& progress) {
  ZoomVideoResult result;
  FrameQueue queue;
  std::atomic<bool> cancel{false};
  const Clock::time_point start = Clock::now();
  std::thread renderer(RenderFrames, std::cref(frames), std::cref(render), std::ref(queue), std::cref(cancel),
                       std::ref(result.renderSeconds));
  const int64_t total = frames.last - frames.first + 1;
  while (result.encoded < total) {
    std::vector<uint8_t> rgb;
    {
      std::unique_lock lock(queue.mutex);
      while (queue.ready.empty() && !queue.finished) {
        if (queue.changed.wait_for(lock, kStopPollWait) == std::cv_status::timeout && stop && stop()) {
          result.stopped = true;
          break;
        }
      }
      if (result.stopped) break;
      if (queue.ready.empty()) {
        result.error = queue.error.empty() ? "the frames stopped short" : queue.error;
        break;
      }
      rgb = std::move(queue.ready.front());
      queue.ready.pop_front();
      queue.changed.notify_all();
    }
    const Clock::time_point encodeStart = Clock::now();
    const bool taken = take(rgb.data());
    result.encodeSeconds += SecondsSince(encodeStart);
    {
      std::lock_guard lock(queue.mutex);
      queue.spare.push_back(std::move(rgb));
    }
    if (!taken) {
      result.error = "the frame could not be encoded";
      break;
    }
    ++result.encoded;
    if (progress) progress(VideoProgress{result.encoded, total, SecondsSince(start)});
    if (result.encoded < total && stop && stop()) {
      result.stopped = true;
      break;
    }
  }
  {
    std::lock_guard lock(queue.mutex);
    cancel = true;
    queue.changed.notify_all();
  }
  renderer.join();
  return result;
}

std::string ClockText(double seconds) {
  const long whole = std::lround(seconds);
  char text[32];
  if (whole >= 3600) {
    snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

ZoomVideoResult WriteZoomVideo(const std::string& name, double fps, VideoQuality quality,
                               const ZoomFrames& frames, const FrameRender& render,
                               const std::function<bool()>& stop,
                               const std::function<void(const VideoProgress&)>& progress,
                               const MessageSink& messages, StoppedVideo whenStopped) {
  return WriteVideo(name, fps, quality, OfZoom(frames), OfZoom(render), stop, progress, messages, whenStopped);
}

ZoomVideoResult WriteVideo(const std::string& name, double fps, VideoQuality quality, const VideoFrames& frames,
                           const VideoFrameRender& render, const std::function<bool()>& stop,
                           const std::function<void(const VideoProgress&)>& progress, const MessageSink& messages,
                           StoppedVideo whenStopped) {
  ZoomVideoResult result;
  const std::optional<VideoKind> kind = VideoKindOfName(name);
  if (!kind) {
    result.error = name + " is neither .mp4 nor .webm";
    messages.Send(("Error: " + result.error + "\n").c_str(), kNormal);
    return result;
  }
  // The file is written beside its name (PictureFile), which keeps the
  // real one whole, so that nobody takes a video being written for a
  // finished one; the container comes from the kind, not from that name.
  PictureFile file(name.c_str(), messages);
  if (!file.ok()) {
    file.Finish();
    result.error = "could not write " + name;
    return result;
  }
  if (file.inPlace()) {
    // The MP4 muxer reads its file again by name, and a video is seeked
    // back into: only a regular file will do.
    file.Fail(kNotRegular);
    file.Finish();
    result.error = "could not write " + name;
    return result;
  }
  VideoEncoder encoder(file.stream(), file.writing(), VideoShape{frames.width, frames.height, fps, *kind, quality});
  if (encoder.ok()) {
    result = MakeVideoFrames(frames, render, [&](const uint8_t* rgb) { return encoder.AddFrame(rgb); }, stop,
                             progress);
  }
  if (!encoder.ok()) result.error = encoder.error();
  const bool encoded = result.error.empty() && result.encoded > 0 && encoder.Finish();
  if (result.error.empty() && result.encoded > 0 && !encoded) result.error = encoder.error();
  file.CheckStream();
  if (!encoded || (result.stopped && whenStopped == StoppedVideo::kDropped)) {
    // Failed, or stopped before the first frame: nothing to keep.
    if (!result.error.empty())
      messages.Send(("Error: " + name + ": " + result.error + "\n").c_str(), kNormal);
    file.Discard();
    return result;
  }
  if (!file.Finish()) result.error = "could not write " + name;
  return result;
}
