// What --cycle asks of a video: one view, its palette offset moving a rate
// of entries a second, and with --loop whole periods of the palette.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/video/cycle_video.h"

/// What cannot go with --cycle among a zoom's options (--zoom-to given,
/// --ease); empty when nothing.
std::string CycleRequestProblem(bool zoomToGiven, bool ease);

/// The offsets of the frames of a cycle at rate entries a second from
/// offset, seconds long at fps: seconds x fps rounded frames or, with loop,
/// the loop's (CycleLoopOf). Else what is wrong, one line naming the option.
std::pair<std::optional<CycleFrames>, std::string> PlanCycle(double offset, double rate, bool loop, double seconds,
                                                             double fps);
