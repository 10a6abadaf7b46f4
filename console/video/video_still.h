// ombrith --still K: one frame of the video a command line plans, as a PNG
// that renders again with --from.
#pragma once

#include <string>

#include "console/video/video_request.h"
#include "engine/map/settings.h"

/// Writes frame request.still of plan's video to StillName(request.path,
/// K): the very pixels the video's frame K is encoded from, with the texts
/// of a picture of its map (Coefficients among them), view and colours,
/// software naming the program. Returns the exit status: 0 written, 1 not.
int WriteStill(const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
               const std::string& software);
