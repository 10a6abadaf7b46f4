#include "console/video/video_request.h"

#include <algorithm>
#include <cmath>

#include "console/video/cycle_request.h"
#include "engine/files/regular_file.h"
#include "engine/map/frame_geometry.h"

namespace {

bool Finite(const ViewBounds& v) {
  return std::isfinite(v.left) && std::isfinite(v.right) && std::isfinite(v.top) && std::isfinite(v.bottom) &&
         std::isfinite(v.right - v.left) && std::isfinite(v.top - v.bottom);
}

bool Upright(const ViewBounds& v) { return v.right > v.left && v.top > v.bottom; }

ViewBounds BoundsOf(const PictureFrame& frame) {
  return ViewBounds{frame.left, frame.right, frame.top, frame.bottom};
}

/// What is wrong with the video's size for its quality; empty when nothing.
std::string SizeProblem(const EngineSettings& s, VideoQuality quality) {
  const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
  if (!VideoQualityRowOf(quality).halvesColour) {
    if (s.width >= 1 && s.height >= 1) return {};
    return "--video needs a width and height of 1 or more (/Xw,h); the picture is " + size;
  }
  if (s.width >= 2 && s.height >= 2 && s.width % 2 == 0 && s.height % 2 == 0) return {};
  return "--video needs an even width and height of 2 or more (/Xw,h), as its colours are kept at half the "
         "size (--quality web); the picture is " +
         size;
}

}  // namespace

std::pair<std::optional<VideoPlan>, std::string> PlanVideo(const EngineSettings& s,
                                                           const VideoRequest& request,
                                                           const std::optional<PictureFrame>& picture) {
  const auto refuse = [](std::string what) {
    return std::make_pair(std::optional<VideoPlan>(), std::move(what));
  };
  if (request.path.empty()) {
    if (request.cycle || request.loop) return refuse("--cycle and --loop need --video");
    if (request.othersGiven)
      return refuse("--zoom-to, --seconds, --fps, --ease, --frames and --quality need --video");
    return refuse({});
  }
  if (!picture) return refuse("--video needs --from FILE: the picture the zoom starts from");
  // As every other output keeps away from its source, never over it.
  if (SameFile(request.path, s.sourcePicture))
    return refuse("--video " + request.path + " is the --from picture: give the video a name of its own");
  if (s.specificCode.empty()) return refuse("--video: the --from picture's map has no letter code");
  if (request.cycle) {
    if (std::string problem = CycleRequestProblem(!request.zoomTo.empty(), request.ease); !problem.empty())
      return refuse(problem);
  } else if (request.zoomTo.empty()) {
    return refuse(request.loop ? "--loop needs --cycle" : "--video needs --zoom-to: the view the zoom ends at");
  }
  const ViewBounds given = BoundsOf(*picture);
  if (!Finite(given) || !Upright(given))
    return refuse("--video: the start view " + std::to_string(given.left) + "," +
                  std::to_string(given.right) + "," + std::to_string(given.top) + "," +
                  std::to_string(given.bottom) +
                  " needs finite bounds with right above left and top above bottom");
  if (std::string problem = SizeProblem(s, request.quality); !problem.empty()) return refuse(problem);
  VideoPlan plan;
  plan.start = BoundsOf(Resized(*picture, s.width, s.height));
  plan.startWidened = plan.start != given;
  if (!Finite(plan.start) || !Upright(plan.start))
    return refuse(
        "--video: the start view widened to the video's size is beyond the numbers a picture can have");
  if (request.cycle) {
    auto [cycle, problem] = PlanCycle(s.colouring.offset, *request.cycle, request.loop, request.seconds, request.fps);
    if (!cycle) return refuse(problem);
    plan.end = plan.start;
    plan.count = cycle->count;
    plan.cycle = cycle;
  } else {
    const std::vector<double>& z = request.zoomTo;
    FittedView end;
    if (z.size() == 3) {
      end.view = ViewAround(z[0], z[1], z[2], plan.start);
    } else {
      end = FitToAspect(ViewBounds{z[0], z[1], z[2], z[3]}, plan.start);
    }
    if (!Finite(end.view) || !Upright(end.view) || !std::isfinite(std::log((end.view.right - end.view.left) /
                                                                           (plan.start.right - plan.start.left))))
      return refuse("--zoom-to: the end view is beyond the numbers a picture can have");
    plan.end = end.view;
    plan.widened = end.widened;
    const std::optional<int64_t> count = VideoFrameCount(request.seconds, request.fps);
    if (!count)
      return refuse("--seconds and --fps: seconds x fps rounds to no whole number of frames from 1 to " +
                    std::to_string(kMostVideoFrames));
    plan.count = *count;
  }
  plan.first = 0;
  plan.last = plan.count - 1;
  if (request.frames) {
    const auto [first, last] = *request.frames;
    if (first > last || last >= plan.count)
      return refuse("--frames " + std::to_string(first) + ":" + std::to_string(last) +
                    ": needs first:last with first <= last <= " + std::to_string(plan.count - 1) + " (the video has " +
                    std::to_string(plan.count) + " frames, counted from 0)");
    plan.first = first;
    plan.last = last;
  }
  plan.path = request.path;
  if (s.shard) {
    const ItemRange share = ContiguousShare(plan.count, *s.shard);
    plan.path = ShardPartName(request.path, *s.shard);
    plan.noFrames = share.end == share.first;
    plan.first = share.first;
    plan.last = share.end - 1;
    if (SameFile(plan.path, s.sourcePicture))
      return refuse("--video " + plan.path + " is the --from picture: give the video a name of its own");
  }
  return {plan, {}};
}

std::string ShardPartName(const std::string& path, const Shard& shard) {
  std::string index = std::to_string(shard.index);
  const size_t digits = std::to_string(shard.count - 1).size();
  index.insert(0, digits - std::min(digits, index.size()), '0');
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // --video's name ends in its kind's extension: the part goes before it.
  const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, at) + ".part-" + index + "-of-" + std::to_string(shard.count) + path.substr(at);
}
