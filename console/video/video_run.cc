#include "console/video/video_run.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/colour/chosen_palette.h"
#include "engine/files/output_file.h"
#include "engine/video/slow_region.h"
#include "engine/video/video_frames.h"
#include "engine/video/zoom_video.h"

namespace {

/// Seconds between two writes of the progress line: often enough to watch,
/// seldom enough that standard error sent to a file stays short.
constexpr double kProgressEverySeconds = 0.25;

/// The progress line, written over itself: frame, share, speed, time left.
void ShowProgress(const VideoProgress& p) {
  fprintf(stderr, "\rframe %lld of %lld, %3d%%, %.1f frames/s, %s left  ", static_cast<long long>(p.done),
          static_cast<long long>(p.total), static_cast<int>(100 * p.done / p.total), p.Rate(),
          ClockText(p.SecondsLeft()).c_str());
  fflush(stderr);
}

std::string Number(double value) {
  char text[40];
  snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string BoundsText(const ViewBounds& v) {
  return Number(v.left) + "," + Number(v.right) + "," + Number(v.top) + "," + Number(v.bottom);
}

/// The line that says which views were widened, so that the frames show
/// them unstretched, and what they became.
std::string WidenedLine(const EngineSettings& s, const VideoPlan& plan) {
  std::string line = "ombrith: widened about its centre to fill " + std::to_string(s.width) + "x" +
                     std::to_string(s.height) + " without stretching:";
  if (plan.startWidened) line += " the start view (the picture's) to " + BoundsText(plan.start);
  if (plan.startWidened && plan.widened) line += ";";
  if (plan.widened) line += " the end view (--zoom-to) to " + BoundsText(plan.end);
  return line;
}

/// The line that says which keyframes' views were widened to the video's
/// aspect.
std::string WidenedKeyframesLine(const EngineSettings& s, const VideoPlan& plan) {
  std::string line = "ombrith: widened about its centre to fill " + std::to_string(s.width) + "x" +
                     std::to_string(s.height) + " without stretching: the view of keyframe";
  if (plan.widenedKeyframes.size() > 1) line += "s";
  for (size_t i = 0; i < plan.widenedKeyframes.size(); ++i)
    line += (i == 0 ? " " : ", ") + std::to_string(plan.widenedKeyframes[i]);
  return line;
}

/// Longest morph whose slow pixels are told second by second: an hour of
/// previews takes a few seconds.
constexpr double kMostToldSeconds = 3600;

/// Tells, for a morph, the share of slow pixels at each second of the video
/// and warns of each stretch that has none: where the picture goes flat.
void TellSlowPixels(const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                    const FrameSource& source) {
  if (!plan.morph || s.shard || s.screenLevel < kNormal || plan.morph->Seconds() > kMostToldSeconds) return;
  const std::vector<SlowSample> samples = SlowSharePerSecond(source, plan.count, request.fps, RenderMachine::Of(s));
  std::string line = "ombrith: slow pixels, each second:";
  for (const SlowSample& sample : samples) {
    char share[48];
    snprintf(share, sizeof share, " %s %.1f%%", ClockText(static_cast<double>(sample.second)).c_str(),
             100 * sample.share);
    line += share;
  }
  fprintf(stderr, "%s\n", line.c_str());
  for (const auto& [first, last] : FlatStretches(samples)) {
    const std::string when = first == last ? "at " + ClockText(static_cast<double>(first))
                                           : "from " + ClockText(static_cast<double>(first)) + " to " +
                                                 ClockText(static_cast<double>(last));
    fprintf(stderr,
            "ombrith: warning: no slow pixels %s: the picture goes flat there (--frame auto keeps the slow "
            "region in view)\n",
            when.c_str());
  }
}

/// For a shard's part: the exit status when there is nothing to make (no
/// frame in its share, or the part whole on disk from an earlier try, as a
/// part takes its name only once whole), said on standard error.
std::optional<int> ShardPartDone(const EngineSettings& s, const VideoPlan& plan) {
  const std::string shard = std::to_string(s.shard->index) + "/" + std::to_string(s.shard->count);
  if (plan.noFrames) {
    fprintf(stderr, "ombrith: shard %s has no frame of the %lld: no part written\n", shard.c_str(),
            static_cast<long long>(plan.count));
    return 0;
  }
  if (!WholeOutputAt(plan.path)) return std::nullopt;
  if (s.screenLevel >= kNormal)
    fprintf(stderr, "ombrith: %s (frames %lld to %lld) is on disk already: not made again\n", plan.path.c_str(),
            static_cast<long long>(plan.first), static_cast<long long>(plan.last));
  return 0;
}

}  // namespace

int RunZoomVideo(const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                 const std::function<bool()>& stopRequested) {
  // Errors reach standard error whatever the screen level, as nothing else
  // would say why no video came.
  MessageSink messages;
  messages.screenLevel = kNormal;
  messages.screen = [](const char* text) { fputs(text, stderr); };
  const bool showProgress = s.screenLevel >= kNormal;
  double shownAt = -kProgressEverySeconds;
  const auto progress = [&shownAt](const VideoProgress& p) {
    if (p.done < p.total && p.seconds - shownAt < kProgressEverySeconds) return;
    shownAt = p.seconds;
    ShowProgress(p);
  };
  if (s.shard) {
    if (const std::optional<int> done = ShardPartDone(s, plan)) return *done;
  }
  if (!plan.morph && (plan.startWidened || plan.widened)) fprintf(stderr, "%s\n", WidenedLine(s, plan).c_str());
  if (plan.morph && !plan.widenedKeyframes.empty()) fprintf(stderr, "%s\n", WidenedKeyframesLine(s, plan).c_str());
  const VideoFrames frames{PlanFrameSource(plan, s, request.ease), s.width, s.height, plan.first, plan.last};
  TellSlowPixels(s, request, plan, frames.source);
  // The first look at the keys makes Ctrl-C a stop request, before any frame.
  stopRequested();
  const ZoomVideoResult result = WriteVideo(
      plan.path, request.fps, request.quality, frames,
      ColouredVideoFrames(VideoLook(s), ChosenPalette(s, messages), RenderMachine::Of(s)),
      stopRequested,
      showProgress ? std::function<void(const VideoProgress&)>(progress) : std::function<void(const VideoProgress&)>(),
      messages, s.shard ? StoppedVideo::kDropped : StoppedVideo::kKept);
  if (showProgress && result.encoded > 0) fputs("\n", stderr);
  if (!result.error.empty()) return 1;
  const long long first = plan.first, last = plan.first + result.encoded - 1;
  if (result.stopped) {
    if (s.shard) {
      fprintf(stderr, "ombrith: stopped: no part written, as a part is kept only whole\n");
    } else if (result.encoded == 0) {
      fprintf(stderr, "ombrith: stopped before the first frame: no video written\n");
    } else {
      fprintf(stderr, "ombrith: stopped: %s holds frames %lld to %lld of %lld to %lld\n", plan.path.c_str(), first,
              last, static_cast<long long>(plan.first), static_cast<long long>(plan.last));
    }
    return 0;
  }
  if (s.screenLevel >= kTesting)
    fprintf(stderr, "ombrith: %s: frames %lld to %lld of %lld; rendering took %.2f s, encoding %.2f s\n",
            plan.path.c_str(), first, last, static_cast<long long>(plan.count), result.renderSeconds,
            result.encodeSeconds);
  return 0;
}
