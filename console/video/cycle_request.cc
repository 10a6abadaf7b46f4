#include "console/video/cycle_request.h"

#include <optional>

#include "engine/files/whole_number.h"

std::string CycleRequestProblem(const VideoRequest& request) {
  if (!request.zoomTo.empty() || request.ease)
    return "--cycle keeps the picture's view: no --zoom-to or --ease";
  return {};
}

std::string PlanCycle(const EngineSettings& s, const VideoRequest& request, VideoPlan& plan) {
  const double rate = *request.cycle;
  plan.end = plan.start;
  plan.widened = false;
  CycleFrames cycle{s.colouring.offset, rate, request.fps, 0, 0};
  if (request.loop) {
    const std::optional<CycleLoop> loop = CycleLoopOf(request.seconds, rate, request.fps);
    if (!loop)
      return "--loop: the whole periods of the palette nearest --seconds, each " + std::to_string(kColourCycle) +
             " / " + ShortestDecimalText(rate < 0 ? -rate : rate) +
             " seconds long, are no whole number of frames from 1 to " + std::to_string(kMostVideoFrames) +
             " at --fps";
    cycle.count = loop->count;
    cycle.periods = loop->periods;
  } else {
    const std::optional<int64_t> count = VideoFrameCount(request.seconds, request.fps);
    if (!count)
      return "--seconds and --fps: seconds x fps rounds to no whole number of frames from 1 to " +
             std::to_string(kMostVideoFrames);
    cycle.count = *count;
  }
  plan.count = cycle.count;
  plan.cycle = cycle;
  return {};
}
