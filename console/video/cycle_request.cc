/*
 * Checks which options may stand beside --cycle and turns its timing into a number of frames.
 * Problems come back as text for the caller to print, empty when there is none, and PlanCycle
 * gives either frames or a message, not both.
 */
#include "console/video/cycle_request.h"

#include "engine/files/whole_number.h"
#include "engine/video/zoom_path.h"

std::string CycleRequestProblem(bool zoomToGiven, bool ease) {
  if (zoomToGiven || ease) return "--cycle keeps the picture's view: no --zoom-to or --ease";
  return {};
}

std::pair<std::optional<CycleFrames>, std::string> PlanCycle(double offset, double rate, bool loop, double seconds,
                                                             double fps) {
  // The two zeros are count and periods, filled in below; without a loop periods stays 0.
  CycleFrames cycle{offset, rate, fps, 0, 0};
  if (loop) {
    // Here seconds is only a wish: the loop's length is the nearest that holds whole palette
    // periods.
    const std::optional<CycleLoop> whole = CycleLoopOf(seconds, rate, fps);
    if (!whole)
      return {std::nullopt, "--loop: the whole periods of the palette nearest --seconds, each " +
                                std::to_string(kColourCycle) + " / " + ShortestDecimalText(rate < 0 ? -rate : rate) +
                                " seconds long, are no whole number of frames from 1 to " +
                                std::to_string(kMostVideoFrames) + " at --fps"};
    cycle.count = whole->count;
    cycle.periods = whole->periods;
    return {cycle, {}};
  }
  const std::optional<int64_t> count = VideoFrameCount(seconds, fps);
  if (!count)
    return {std::nullopt, "--seconds and --fps: seconds x fps rounds to no whole number of frames from 1 to " +
                              std::to_string(kMostVideoFrames)};
  cycle.count = *count;
  return {cycle, {}};
}
