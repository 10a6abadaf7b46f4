// The frames ombrith-video encodes for a plan: a zoom's, or a colour
// cycle's recoloured from one render.
#pragma once

#include "console/video/video_request.h"
#include "engine/files/run_log.h"
#include "engine/map/settings.h"
#include "engine/video/zoom_video.h"

/// The frames of plan from settings s (the --from picture's, changed by the
/// options), in the palette they choose (messages say what is wrong with it).
VideoFrameRender PlannedFrames(const EngineSettings& s, const VideoPlan& plan, const MessageSink& messages);
