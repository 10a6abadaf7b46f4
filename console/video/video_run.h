// ombrith --video: the zoom video a command line asks for, with its
// progress line, made until it is whole or a key or Ctrl-C stops it.
#pragma once

#include <functional>

#include "console/video/video_request.h"
#include "engine/map/settings.h"

/// Makes the video of request and plan from settings s (the --from
/// picture's, changed by the options). stopRequested (a key press or Ctrl-C
/// at the console) ends it early as a playable video of the frames made so
/// far, and says so. Returns the exit status: 0 when a video was written (whole or
/// stopped), 1 when it failed.
int RunZoomVideo(const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                 const std::function<bool()>& stopRequested);
