// What --cycle asks of a video: one view, its palette offset moving a rate
// of entries a second, and with --loop whole periods of the palette.
#pragma once

#include <string>

#include "console/video/video_request.h"
#include "engine/map/settings.h"

/// What cannot go with --cycle among the other video options (a zoom's);
/// empty when nothing.
std::string CycleRequestProblem(const VideoRequest& request);

/// Completes plan (its start view made) for request's cycle: the end view
/// is the start, the frame count is seconds x fps rounded or, with --loop,
/// the loop's (CycleLoopOf), the offsets start from the settings' own. What
/// is wrong, one line naming the option; empty when nothing.
std::string PlanCycle(const EngineSettings& s, const VideoRequest& request, VideoPlan& plan);
